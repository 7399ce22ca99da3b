/*
 * Keeps the suite's code letters and their words as plain "letter=word" lines and finds a word by
 * scanning a list from the top. The lists are filled during static initialization, so initializers
 * of globals in other sources cannot count on them.
 */
#include "config/iZynConstants.h"

const QStringList FurnaceTypeSL = {
    QStringLiteral("c=Crucible"), QStringLiteral("f=Furnace"), QStringLiteral("h=Holder"),
    QStringLiteral("i=Induct"),   QStringLiteral("m=Melter"),  QStringLiteral("o=Other"),
    QStringLiteral("v=Vessel"),
};

const QStringList CifNameSL = {
    QStringLiteral("c=Charge"),
    QStringLiteral("i=Intermeidate"),
    QStringLiteral("f=Final"),
    QStringLiteral("b=BackCharge"),
};

const QStringList KeyFileSL = {
    QStringLiteral("a=matrla.key"), QStringLiteral("c=matrlc.key"), QStringLiteral("d=matrld.key"),
    QStringLiteral("e=matrle.key"), QStringLiteral("f=matrlf.key"), QStringLiteral("m=matrlm.key"),
    QStringLiteral("p=matrlp.key"), QStringLiteral("r=matrlr.key"), QStringLiteral("s=matrls.key"),
    QStringLiteral("v=matrlv.key"),
};

QString ValueOfName(const QStringList& SL, const QString& AName) {
    for (const QString& line : SL) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // Compares the whole name before the first "=", so "F" finds "f=Furnace" but "fu" finds
        // nothing.
        if (QStringView(line).left(eq).compare(AName, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}
