@REM カルヴォリング：用紙枠の番号チェック（ブレンボルトの分割順）
REM #jww
REM #cd
REM #h4
REM #g1
REM #gn
REM #zw
REM #zc
REM #bz
REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
番号の順はブレンボルトの「用紙枠の番号付け方向」に従います。
番号チェックの後は、Jw_cad の「戻る」で番号を消してください。
:START
Kalvoring.exe 6
:END
