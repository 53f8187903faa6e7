<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>About</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>行は 1, 2, 3 (0 はすべての行) です: %1</source>
        <translation>A row is 1, 2 or 3 (0 for all rows): %1</translation>
    </message>
    <message>
        <source>行 %1 は時刻で動く行なので PAUSE できません</source>
        <translation>Row %1 runs by the time of day and cannot pause</translation>
    </message>
    <message>
        <source>行 %1 は動いていないので PAUSE できません</source>
        <translation>Row %1 is not running and cannot pause</translation>
    </message>
    <message>
        <source>行 %1 は動いているので設定を変えられません</source>
        <translation>Row %1 is running; its setting cannot be changed</translation>
    </message>
    <message>
        <source>「%1」という設定はありません</source>
        <translation>There is no setting named “%1”</translation>
    </message>
    <message>
        <source>セッションバスがないので、動いている Tallyclock に伝えられません</source>
        <translation>There is no session bus, so a running Tallyclock cannot be told</translation>
    </message>
    <message>
        <source>Tallyclock は動いていません</source>
        <translation>Tallyclock is not running</translation>
    </message>
    <message>
        <source>行</source>
        <translation>row</translation>
    </message>
    <message>
        <source>行を Start します (動いている行はそのまま)</source>
        <translation>Starts the row (a running row stays as it is)</translation>
    </message>
    <message>
        <source>行を STOP します (止まっている行はそのまま)</source>
        <translation>Stops the row (a stopped row stays as it is)</translation>
    </message>
    <message>
        <source>行を PAUSE し、PAUSE 中なら Restart します</source>
        <translation>Pauses the row, or resumes it when paused</translation>
    </message>
    <message>
        <source>行&gt; &lt;設定名</source>
        <translation>row&gt; &lt;setting</translation>
    </message>
    <message>
        <source>行の設定を選びます (動いている行は変えられません)</source>
        <translation>Chooses the row&apos;s setting (not for a running row)</translation>
    </message>
    <message>
        <source>ﾒｲﾝｳｨﾝﾄﾞｳを前に出します (ﾀｽｸﾄﾚｲや最小化から)</source>
        <translation>Brings the main window forward (from the tray or minimised)</translation>
    </message>
    <message>
        <source>小さな窓を開く/閉じる (ｻｲｽﾞ変更と同じ)</source>
        <translation>Opens or closes the compact window (as Compact Size)</translation>
    </message>
    <message>
        <source>Tallyclock を終了します</source>
        <translation>Ends Tallyclock</translation>
    </message>
    <message>
        <source>各行の番号・設定名・状態・表示・超過を一行ずつ表示します</source>
        <translation>Prints each row&apos;s number, setting, state, display and overtime, one line each</translation>
    </message>
    <message>
        <source>--status の出力を JSON にします</source>
        <translation>Prints --status as JSON</translation>
    </message>
    <message>
        <source>この説明を表示して終わります</source>
        <translation>Prints this help and ends</translation>
    </message>
    <message>
        <source>版を表示して終わります</source>
        <translation>Prints the version and ends</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ</source>
        <translation>file</translation>
    </message>
    <message>
        <source>動いていないときは Tallyclock を後ろで起動して、すぐに戻ります</source>
        <translation>When none is running, starts Tallyclock in the background and returns at once</translation>
    </message>
    <message>
        <source>この設定ﾌｧｲﾙの Tallyclock を使います</source>
        <translation>Uses the Tallyclock of this settings file</translation>
    </message>
    <message>
        <source>Tallyclock が応答しません</source>
        <translation>Tallyclock is not responding</translation>
    </message>
    <message>
        <source>設定ﾌｧｲﾙ %1 の Tallyclock は別のｾｯｼｮﾝﾊﾞｽで動いています (同じﾌｧｲﾙでは一つだけ動きます)</source>
        <translation>The Tallyclock of the settings file %1 is running on another session bus (only one runs per file)</translation>
    </message>
    <message>
        <source>別のﾌﾟﾛｸﾞﾗﾑが %1 の名前を使っているので、渡せません</source>
        <translation>Another program holds the name %1, so nothing was handed over</translation>
    </message>
    <message>
        <source>Tallyclock はﾌｧｲﾙを開きません</source>
        <translation>Tallyclock opens no files</translation>
    </message>
    <message>
        <source>鳴っているｱﾗｰﾑ音を止めます (♪Stop と同じ)</source>
        <translation>Stops the alarm sound that is playing (as ♪Stop)</translation>
    </message>
    <message>
        <source>余分な引数です: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>--json は --status と一緒に使います</source>
        <translation>--json goes with --status</translation>
    </message>
    <message>
        <source>知らないオプションです: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 には値が要ります</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 には行 (1, 2, 3 または all) が要ります</source>
        <translation>%1 needs a row (1, 2, 3 or all)</translation>
    </message>
    <message>
        <source>行は 1, 2, 3 または all です: %1 %2</source>
        <translation>A row is 1, 2, 3 or all: %1 %2</translation>
    </message>
    <message>
        <source>%1 には行と設定名が要ります</source>
        <translation>%1 needs a row and a setting name</translation>
    </message>
    <message>
        <source>使い方: tallyclock [オプション] (詳しくは tallyclock --help)
</source>
        <translation>Usage: tallyclock [options] (more in tallyclock --help)
</translation>
    </message>
    <message>
        <source>
--status の表示では、名前や表示の中のタブ・改行・制御文字・\ を
\t, \n, \xNN, \\ と書きます (--json はそのまま)。
終了コード: 0 成功、1 動いている Tallyclock がない・操作できない・応答しない、2 コマンドラインの誤り
</source>
        <translation>
In --status, tabs, line breaks, control characters and \ in names and displays
are written \t, \n, \xNN and \\ (--json gives them as they are).
Exit status: 0 success, 1 no running Tallyclock, the action was refused or it did not answer, 2 a mistake in the command line
</translation>
    </message>
    <message>
        <source>使い方: tallyclock [オプション]
オプションなしで起動すると Tallyclock の窓を開きます。同じ設定ﾌｧｲﾙの Tallyclock が
既に動いていれば、その窓を前に出して終わります。
行を操作するオプションは動いている Tallyclock に送られ、書いた順に行われます。
動いていなければ Tallyclock を起動してから行い、Tallyclock が終わるまで戻りません
(--detach を付けるとすぐに戻ります)。--status, --stop-sound, --quit は起動しません。
行は 1, 2, 3 または all (すべての行) で指定します。

オプション:
</source>
        <translation>Usage: tallyclock [options]
Without options, opens the Tallyclock window. When a Tallyclock on the same settings file
is running already, brings its window forward and ends.
Options that act on rows go to the running Tallyclock and are carried out in the order given.
When none is running, Tallyclock is started first and the command returns only when it ends
(with --detach it returns at once). --status, --stop-sound and --quit never start it.
A row is 1, 2, 3 or all (every row).

Options:
</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>ﾍﾙﾌﾟを開けませんでした。&#x3000;&#x3000;</source>
        <translation>Could not open the help.</translation>
    </message>
    <message>
        <source>Waylandでは使えません（XWaylandで起動すると使えます）</source>
        <translation>Not available on Wayland (works when started under XWayland)</translation>
    </message>
    <message>
        <source>設定を保存しますか？</source>
        <translation>Save the settings?</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>種</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>ファイル/音声/コマンド</source>
        <translation>File/Voice/Command</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>タイマー設定</source>
        <translation>Timer Settings</translation>
    </message>
    <message>
        <source>これ以上は登録できません。&#x3000;&#x3000;</source>
        <translation>No more settings can be added.</translation>
    </message>
    <message>
        <source>設定名を入力または選択してください。&#x3000;&#x3000;</source>
        <translation>Enter or choose a setting name.</translation>
    </message>
    <message>
        <source>%1は設定名に使用できません。&#x3000;&#x3000;</source>
        <translation>%1 cannot be used as a setting name.</translation>
    </message>
    <message>
        <source>この設定を削除しますか？&#x3000;&#x3000;</source>
        <translation>Delete this setting?</translation>
    </message>
    <message>
        <source>ファイル/音声/コマンドを入力してください。&#x3000;&#x3000;</source>
        <translation>Enter a file, a voice text or a command.</translation>
    </message>
    <message>
        <source>♪On</source>
        <translation>♪On</translation>
    </message>
    <message>
        <source>♪Off</source>
        <translation>♪Off</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>順序</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>表示種類</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>時計表示</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>経過時間</source>
        <translation>Elapsed</translation>
    </message>
    <message>
        <source>残り時間</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source> …  時差</source>
        <translation> … offset</translation>
    </message>
    <message>
        <source>－</source>
        <translation>-</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>+</translation>
    </message>
    <message>
        <source> am/pm表示</source>
        <translation> am/pm</translation>
    </message>
    <message>
        <source> …  開始</source>
        <translation> … from</translation>
    </message>
    <message>
        <source>Start押下時</source>
        <translation>Start pressed</translation>
    </message>
    <message>
        <source>過去</source>
        <translation>Past</translation>
    </message>
    <message>
        <source> …  終了</source>
        <translation> … until</translation>
    </message>
    <message>
        <source>Start押下時＋</source>
        <translation>Start +</translation>
    </message>
    <message>
        <source>表示形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>hh：mm：ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>999 hour (時間)</source>
        <translation>999 hour</translation>
    </message>
    <message>
        <source>999 min (分)</source>
        <translation>999 min</translation>
    </message>
    <message>
        <source>999 sec (秒)</source>
        <translation>999 sec</translation>
    </message>
    <message>
        <source>アラーム</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>秒)</source>
        <translation>s)</translation>
    </message>
    <message>
        <source>ﾘｽﾄ整列</source>
        <translation>Sort list</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ</source>
        <translation>File</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>...</translation>
    </message>
    <message>
        <source>1回</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>連続</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>更新して閉じる</source>
        <translation>Save+Close</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>ｺﾏﾝﾄﾞ</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>更新</source>
        <comment>the alarm list&apos;s button</comment>
        <translation>Update</translation>
    </message>
    <message>
        <source>タイマー設定 － 実行中の設定は見るだけで変更できません</source>
        <translation>Timer Settings - a running setting can be viewed, not changed</translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation>Save your changes?</translation>
    </message>
    <message>
        <source>ビープ音</source>
        <translation>Beep</translation>
    </message>
    <message>
        <source>メッセージ（情報）</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>メッセージ（問合わせ）</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>メッセージ（警告）</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>システムエラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ｱﾗｰﾑのﾃｷｽﾄは%1文字までです（%2文字あります）。</source>
        <translation>An alarm text holds at most %1 characters (this one has %2).</translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>フォルダ %1 を作れません</source>
        <translation>Cannot make the folder %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>PAUSE</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>*Restart*</source>
        <translation>*Resume*</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ﾀｽｸﾄﾚｲへ(&amp;C)</source>
        <translation>To T&amp;ray</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>全STOP(&amp;S)	Ctrl+S</source>
        <translation>&amp;Stop All	Ctrl+S</translation>
    </message>
    <message>
        <source>全Start(&amp;S)	Ctrl+S</source>
        <translation>&amp;Start All	Ctrl+S</translation>
    </message>
    <message>
        <source>全STOP</source>
        <translation>Stop All</translation>
    </message>
    <message>
        <source>全Start</source>
        <translation>Start All</translation>
    </message>
    <message>
        <source>全PAUSE(&amp;P)	Ctrl+P</source>
        <translation>&amp;Pause All	Ctrl+P</translation>
    </message>
    <message>
        <source>全Restart(&amp;P)	Ctrl+P</source>
        <translation>&amp;Resume All	Ctrl+P</translation>
    </message>
    <message>
        <source>全PAUSE</source>
        <translation>Pause All</translation>
    </message>
    <message>
        <source>全Restart</source>
        <translation>Resume All</translation>
    </message>
    <message>
        <source>%1/設定確認(&amp;T)</source>
        <translation>%1/Show Se&amp;tting</translation>
    </message>
    <message>
        <source>設定確認(&amp;T)</source>
        <translation>Show Se&amp;tting</translation>
    </message>
    <message>
        <source>設定等(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>ﾀｲﾏｰ設定(&amp;T)	Ctrl+T</source>
        <translation>&amp;Timer Settings...	Ctrl+T</translation>
    </message>
    <message>
        <source>最前面(&amp;F)</source>
        <translation>Al&amp;ways on Top</translation>
    </message>
    <message>
        <source>音声(&amp;V)</source>
        <translation>&amp;Voice</translation>
    </message>
    <message>
        <source>ｻｲｽﾞ変更(&amp;Z)</source>
        <translation>Compact Si&amp;ze</translation>
    </message>
    <message>
        <source>設定(&amp;O)</source>
        <translation>Pr&amp;eferences</translation>
    </message>
    <message>
        <source>全般(&amp;B)</source>
        <translation>&amp;General...</translation>
    </message>
    <message>
        <source>ｵﾝﾗｲﾝﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>About(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Start(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>PAUSE(&amp;P)</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Start(&amp;S)	Ctrl+S</source>
        <translation>&amp;Start	Ctrl+S</translation>
    </message>
    <message>
        <source>PAUSE(&amp;P)	Ctrl+P</source>
        <translation>&amp;Pause	Ctrl+P</translation>
    </message>
    <message>
        <source>♪Stop</source>
        <translation>♪Stop</translation>
    </message>
    <message>
        <source>TRAY</source>
        <translation>Tray</translation>
    </message>
    <message>
        <source>ﾀｲﾏｰ設定</source>
        <translation>Timer Settings...</translation>
    </message>
    <message>
        <source>最前面</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>ｻｲｽﾞ変更</source>
        <translation>Compact Size</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>全般</source>
        <translation>General...</translation>
    </message>
    <message>
        <source>ｵﾝﾗｲﾝﾍﾙﾌﾟ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>STOP(&amp;S)	Ctrl+S</source>
        <translation>&amp;Stop	Ctrl+S</translation>
    </message>
    <message>
        <source>*Restart*(&amp;P)</source>
        <translation>*&amp;Resume*</translation>
    </message>
    <message>
        <source>通知(&amp;N)</source>
        <translation>&amp;Notify</translation>
    </message>
    <message>
        <source>通知</source>
        <translation>Notify</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>ﾀｽｸﾄﾚｲへ</source>
        <translation>To Tray</translation>
    </message>
    <message>
        <source>音声合成(&amp;S)</source>
        <translation>&amp;Speech...</translation>
    </message>
    <message>
        <source>音声合成</source>
        <translation>Speech...</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>スリープ中に過ぎたアラーム</source>
        <translation>Alarms passed during sleep</translation>
    </message>
    <message>
        <source>時刻の変更で過ぎたアラーム</source>
        <translation>Alarms passed by a clock change</translation>
    </message>
    <message>
        <source>処理の遅れで過ぎたアラーム</source>
        <translation>Alarms passed by a delay</translation>
    </message>
    <message>
        <source>ほか%1件</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>最後のアラームは遅れて鳴らしました</source>
        <translation>The last alarm sounded late</translation>
    </message>
    <message>
        <source>♪Stop</source>
        <translation>♪Stop</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ｺﾏﾝﾄﾞを実行できませんでした</source>
        <translation>Could not run the command</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開けませんでした</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>停止中に過ぎたアラーム</source>
        <translation>Alarms passed while not running</translation>
    </message>
    <message>
        <source>%1文字を超えて切れたｺﾏﾝﾄﾞは実行しません</source>
        <translation>A command cut off after %1 characters is not run</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>移動なし</source>
        <translation>No move</translation>
    </message>
    <message>
        <source>左上合わせ</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>右上合わせ</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>右下合わせ</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>左下合わせ</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>初期位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>現在位置取得</source>
        <translation>Use current</translation>
    </message>
    <message>
        <source>透過度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Active時</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>非Active時</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>文字高</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>色指定</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>通常文字/背景</source>
        <translation>Normal text, background</translation>
    </message>
    <message>
        <source>超過時文字/背景</source>
        <translation>Overtime text, background</translation>
    </message>
    <message>
        <source>Cｻｲｽﾞ</source>
        <translation>Compact window</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>position</translation>
    </message>
    <message>
        <source>指定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>現在位置</source>
        <translation>Beside main window</translation>
    </message>
    <message>
        <source>＋</source>
        <translation>at</translation>
    </message>
    <message>
        <source>初期設定</source>
        <translation>At start</translation>
    </message>
    <message>
        <source>最前面</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>音声</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>常駐</source>
        <translation>In the tray</translation>
    </message>
    <message>
        <source>ﾀｲﾏｰ割込</source>
        <translation>Update every</translation>
    </message>
    <message>
        <source>msec毎</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>音声置換</source>
        <translation>Read aloud</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>min</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>終了時に選択設定を保存</source>
        <translation>Save choices on exit</translation>
    </message>
    <message>
        <source>次回起動時に実行</source>
        <translation>Start them next time</translation>
    </message>
    <message>
        <source>「×閉じる」でﾀｽｸﾄﾚｲへ常駐する</source>
        <translation>Closing the window keeps it in the tray</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tallyclock設定</source>
        <translation>Tallyclock Preferences</translation>
    </message>
    <message>
        <source>右下座標</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>左上座標</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>ログイン時に起動する</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>%1 を作れませんでした。
%2</source>
        <translation>Could not write %1.
%2</translation>
    </message>
    <message>
        <source>%1 を消せませんでした。
%2</source>
        <translation>Could not remove %1.
%2</translation>
    </message>
    <message>
        <source>実行中のﾀｲﾏｰを次回に続ける</source>
        <translation>Running timers go on next time</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <source>ディスクの空きが足りません</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>入出力エラーが起きました</source>
        <translation>an input/output error occurred</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>access is not permitted</translation>
    </message>
    <message>
        <source>読み取り専用の場所です</source>
        <translation>the location is read-only</translation>
    </message>
    <message>
        <source>フォルダがありません</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>ファイルの場所がフォルダです</source>
        <translation>a folder is in the file&apos;s place</translation>
    </message>
    <message>
        <source>シンボリックリンクが循環しています</source>
        <translation>the symbolic links form a loop</translation>
    </message>
    <message>
        <source>パスが長すぎます</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。 %1: %2</source>
        <translation>Could not save the settings. %1: %2</translation>
    </message>
    <message>
        <source>設定を読み込めませんでした。 %1: %2</source>
        <translation>Could not read the settings. %1: %2</translation>
    </message>
    <message>
        <source>ロックを取得できません (%1)</source>
        <translation>cannot take the lock (%1)</translation>
    </message>
    <message>
        <source>「%1」(%2) は設定ファイルの文字コード %3 で保存できません。</source>
        <translation>“%1” (%2) cannot be saved in the profile&apos;s encoding, %3.</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>ｴﾝｼﾞﾝ</source>
        <translation>Engine</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>声</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>ﾋﾟｯﾁ</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>音声合成の設定</source>
        <translation>Speech Settings</translation>
    </message>
    <message>
        <source>eSpeak NG を設定できませんでした。&#x3000;&#x3000;</source>
        <translation>Could not set up eSpeak NG.</translation>
    </message>
    <message>
        <source>speech-dispatcher を設定できませんでした。&#x3000;&#x3000;</source>
        <translation>Could not set up speech-dispatcher.</translation>
    </message>
</context>
<context>
    <name>Swatch</name>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>tallyclock::ColorSwatchButton</name>
    <message>
        <source>赤%1 緑%2 青%3</source>
        <translation>red %1, green %2, blue %3</translation>
    </message>
</context>
<context>
    <name>tallyclock::OptionsDialog</name>
    <message>
        <source>行%1 超過時の文字色</source>
        <translation>Row %1 overtime text colour</translation>
    </message>
    <message>
        <source>行%1 超過時の背景色</source>
        <translation>Row %1 overtime background colour</translation>
    </message>
    <message>
        <source>行%1 通常の文字色</source>
        <translation>Row %1 normal text colour</translation>
    </message>
    <message>
        <source>行%1 通常の背景色</source>
        <translation>Row %1 normal background colour</translation>
    </message>
</context>
<context>
    <name>tallyclock::TimeDisplay</name>
    <message>
        <source>時間表示</source>
        <translation>Time display</translation>
    </message>
</context>
<context>
    <name>tallyclock::TimerPanel</name>
    <message>
        <source>行%1の設定</source>
        <translation>Row %1 setting</translation>
    </message>
    <message>
        <source>行%1 %2</source>
        <translation>Row %1 %2</translation>
    </message>
    <message>
        <source>行%1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>ﾀｲﾏｰ設定で時間を登録してください</source>
        <translation>Add a timer in Timer Settings</translation>
    </message>
</context>
<context>
    <name>tallyclock::UpDown</name>
    <message>
        <source>増やす</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>減らす</source>
        <translation>Decrease</translation>
    </message>
</context>
</TS>
