// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogkit/SettingNameList.h"

#include <QComboBox>
#include <QStringListModel>
#include <algorithm>

namespace tallyclock {

namespace {

// Turns setting names into list entries, with the "no setting" entry first, and puts them into
// combo boxes. Name number n therefore sits at row n + 1, counting names from 0.
QStringList entries(const std::vector<std::string>& names) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()) + 1);
    items << QString::fromUtf8(kNoSettingName);
    for (const std::string& name : names)
        items << QString::fromStdString(name);
    return items;
}

}  // namespace

QStringListModel* makeSettingNameModel(const std::vector<std::string>& names, QObject* parent) {
    return new QStringListModel(entries(names), parent);
}

void setSettingNames(std::span<QComboBox* const> lists, const std::vector<std::string>& names) {
    const QStringList items = entries(names);
    std::vector<QAbstractItemModel*> filled;
    for (QComboBox* list : lists) {
        if (list == nullptr)
            continue;
        QAbstractItemModel* model = list->model();
        // Lists sharing a model are served by the first of them; setting the strings again would
        // reset the model once more for nothing.
        if (std::find(filled.begin(), filled.end(), model) != filled.end())
            continue;
        filled.push_back(model);
        if (auto* shared = qobject_cast<QStringListModel*>(model)) {
            shared->setStringList(items);
        } else {
            // A combo box with another kind of model is filled through its own interface.
            list->clear();
            list->addItems(items);
        }
    }
}

}  // namespace tallyclock
