@REM カルヴォリング：用紙枠の番号を表示（ブレンボルトの分割順）
@REM #jww
@REM #cd
@REM #h4
@REM #g1
@REM #gn
@REM #zw
@REM #zc
@REM #bz
@REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
用紙サイズ・配置基準・文字サイズは Kalvoring7.BAT の設定で選びます。
番号は確認用です。確認の後は「戻る」で消してください。
:START
Kalvoring.exe 6
:END
