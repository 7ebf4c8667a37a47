@REM カルヴォリング：設定（用紙サイズ・配置基準・ファイル名文字の大きさ）
REM #jww
REM #cd
REM #h0
REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
:START
Kalvoring.exe 7
:END
