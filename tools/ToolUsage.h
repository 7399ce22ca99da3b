#pragma once
// The tools' arguments: an argument that begins with "-" and is none of the tool's own options
// ("--help", "-x", a mistyped option) is never taken as a folder, file or name; the tool prints
// its usage instead.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <initializer_list>

namespace tools {

// True (the usage printed to standard error) when Args, the arguments after the program's
// name, hold an option the tool does not know; Known lists the tool's own options.
inline bool UnknownOption(const QStringList& Args, const QString& Usage,
                          std::initializer_list<const char*> Known = {}) {
    for (const QString& a : Args) {
        if (!a.startsWith(QLatin1Char('-'))) continue;
        bool known = false;
        for (const char* k : Known)
            if (a == QLatin1String(k)) known = true;
        if (known) continue;
        QTextStream(stderr) << Usage;
        return true;
    }
    return false;
}

} // namespace tools
