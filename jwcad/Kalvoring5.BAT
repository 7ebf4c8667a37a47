@REM カルヴォリング：レイヤ付きのファイル名文字【名】【Ｌ】を記入
REM #jww
REM #cd
REM #h0
REM #gn
REM #zc
REM #bz
REM #1 ファイル名文字を書く点を指示（用紙枠の内側）
REM #f ファイル名（分割後の図面の名前）を入力
REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
文字の大きさは Kalvoring7.BAT の設定で選びます。
書込レイヤグループの編集可能・表示のみレイヤが【Ｌ】の後に並びます。
ファイル名に , . \ / [ ] | ' " + * < > ? ~ と空白は使えません。
:START
Kalvoring.exe 5 "%*"
:END
