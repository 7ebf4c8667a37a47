@REM カルヴォリング：用紙枠を複数作図（指示点ごとに配置）
REM #jww
REM #cd
REM #h0
REM #gn
REM #zw
REM #bz
REM #1 用紙枠の配置基準点を順に指示
REM #99#
REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
用紙サイズと配置基準は Kalvoring7.BAT の設定で選びます。
:START
Kalvoring.exe 2
:END
