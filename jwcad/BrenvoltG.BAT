@REM ブレンボルト：編集中の図面を用紙枠ごとに分割（先に上書き保存）
REM #jww
REM #cd
REM #hf
REM #h0
REM #e
@echo off
goto START
Brenvolt.exe と同じフォルダに置いて使います。
分割するのは保存された図面です。実行の前に上書き保存してください。
:START
Brenvolt.exe /G
:END
