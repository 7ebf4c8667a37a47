@REM カルヴォリング：用紙枠を用紙いっぱいに並べて作図
REM #jww
REM #cd
REM #h0
REM #hp
REM #gn
REM #zs
REM #zw
REM #bz
REM #c 横の枚数（0：設定の用紙サイズで入るだけ）
REM #c 縦の枚数（0：設定の用紙サイズで入るだけ）
REM #e
@echo off
goto START
Kalvoring.exe と同じフォルダに置いて使います。
用紙サイズは Kalvoring7.BAT の設定で選びます。
用紙の左下から 1mm の間隔で並べます。
枚数を入れると、用紙をその枚数で割った大きさの枠になります。
:START
Kalvoring.exe 3 "%~1" "%~2"
:END
