#pragma once
// Starting a program without waiting for it: the shell-start routine of the material editor,
// over the platform shell (a real process from an argument list, never a command line for a
// command interpreter).
//
// A program named with the extension ".exe" (the names the material programs use for their
// siblings) is the file of that name without the extension, looked up without regard to
// letter case in the name's folder: "<folder>/trelmar.exe" starts "<folder>/TRelmar".
//
// Thread rule: user-interface thread.

#include <QString>

// The file a program name stands for: ".exe" (any letter case) dropped, then the file of
// that name in its folder without regard to letter case; the name without ".exe" when no
// such file is there.
QString ProgramFile(const QString& FileName);
// Whether the program's file exists (links followed).
bool ProgramFileExists(const QString& FileName);

// Starts FileName with Params as one argument (none when Params is empty), in Directory (the
// current folder when empty); no message when the start fails. True when it started.
bool ShellExec(const QString& FileName, const QString& Params, const QString& Directory = QString());
