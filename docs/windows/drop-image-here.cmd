@echo off
rem Drop a D88 image on this file in Explorer: d88get writes the files of its
rem disk into a folder beside the image, named after it. A file already there
rem that holds other bytes (an edit of yours) is kept, never replaced, so a
rem second drop destroys nothing. The window stays until a key is pressed.
setlocal
if "%~1"=="" goto usage
set "folder=%~dpn1"
if not exist "%folder%\" mkdir "%folder%"
"%~dp0d88get.exe" -C "%folder%" -- "%~1"
set "status=%errorlevel%"
echo.
if not "%status%"=="0" goto failed
echo The files are in "%folder%".
goto done
:failed
echo d88get ended with status %status%: its lines above say why.
goto done
:usage
echo Drop a D88 image on this file: its files are written into a folder
echo beside the image, named after it.
set "status=2"
:done
pause
exit /b %status%
