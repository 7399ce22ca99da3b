/*
 * Turns a QObject into text with one line per property, and back, by walking its Qt meta-object;
 * Base64 is an outer layer around that text. Saving passes each streamable property through
 * valueText. Loading finds the class in the registry, creates an object through its factory and
 * hands each line to readValue, whose grammar mirrors what valueText writes, so the two must
 * change together. The registry and OutLen are shared by the whole process, and a class has to be
 * registered before its text can be loaded.
 */
#include "util/uJxCompConversion.h"

#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

// The 65 characters and the terminating zero fill the array exactly.
const char B64Tbl[66] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
int OutLen = 0;

QByteArray EnCodeStr(const QByteArray& S) {
    const QByteArray r = S.toBase64(QByteArray::Base64Encoding);
    OutLen = int(r.size());
    return r;
}

QByteArray DeCodeStr(const QByteArray& S) {
    auto value = [](char ch) -> int {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    QByteArray out;
    out.reserve(S.size() / 4 * 3);
    OutLen = 0;
    for (qsizetype g = 0; g + 4 <= S.size(); g += 4) {
        quint32 bits = 0;
        int counting = 0;
        for (int k = 0; k < 4; ++k) {
            const int v = value(S.at(g + k));
            // The shift happens for characters outside the alphabet too, so the remaining ones
            // keep their place in the 24 bits.
            bits <<= 6;
            if (v >= 0) {
                bits |= quint32(v);
                ++counting;
            }
        }
        // Only whole bytes are given out. "QUI=" has the values 16, 20 and 8, which build 0x414200
        // with three characters counting, so two bytes follow: 0x41 and 0x42. With none or one
        // counting, the group gives nothing.
        for (int b = 0; b < counting - 1; ++b)
            out.append(char((bits >> (16 - 8 * b)) & 0xFF));
    }
    OutLen = int(out.size());
    return out;
}

// ---- class registry ----

namespace {
// A function-local static is created on first use, so registering from another unit's static
// initialiser works whatever the initialisation order.
QHash<QByteArray, JxFactory>& registry() {
    static QHash<QByteArray, JxFactory> r;
    return r;
}

// The one filter for saving, loading and copying, which keeps the three in agreement. The object
// name is excluded because the text carries it in the header line instead.
bool streamable(const QMetaProperty& p) {
    return p.isReadable() && p.isWritable() && p.isStored() && qstrcmp(p.name(), "objectName") != 0;
}

// ---- writing values ----

QString quoted(const QString& s) {
    // An empty string needs its own form: the loop below would write nothing, and
    // ValueReader::string refuses a value with no piece in it.
    if (s.isEmpty()) return QStringLiteral("''");
    QString out;
    bool inQuote = false;
    // Going by code points makes a character beyond 0xFFFF one code instead of two surrogates:
    // U+1F600 is written as #128512.
    for (const char32_t c : s.toUcs4()) {
        if (c >= 32 && c < 127) {
            if (!inQuote) out += QLatin1Char('\'');
            inQuote = true;
            out += QChar(char16_t(c));
            if (c == '\'') out += QLatin1Char('\'');
        } else {
            // Closing the quotes for a code also keeps line breaks out of the text. CR LF becomes
            // #13#10, so a property stays on one line, which the loader's splitting into lines
            // depends on.
            if (inQuote) out += QLatin1Char('\'');
            inQuote = false;
            out += QLatin1Char('#') + QString::number(quint32(c));
        }
    }
    if (inQuote) out += QLatin1Char('\'');
    return out;
}

// Returns false for a type with no text form and for an enumeration value with no key. The caller
// then leaves the property out, and an object loaded later keeps what its factory gave it.
bool valueText(const QMetaProperty& p, const QVariant& v, QString& out) {
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        const int n = v.toInt();
        if (p.isFlagType()) {
            // valueToKeys joins the names with a bar, so "A|B" is written as [A, B].
            out = QLatin1Char('[') +
                  QString::fromLatin1(e.valueToKeys(n)).replace(QLatin1Char('|'), QStringLiteral(", ")) +
                  QLatin1Char(']');
        } else {
            const char* key = e.valueToKey(n);
            if (!key) return false;
            out = QString::fromLatin1(key);
        }
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        out = QString::number(v.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        out = QString::number(v.toULongLong());
        return true;
    case QMetaType::Float:
        // Nine significant digits are enough to get the same finite float back, as seventeen are
        // for a double below.
        out = QString::number(double(v.toFloat()), 'g', 9);
        return true;
    case QMetaType::Double:
        out = QString::number(v.toDouble(), 'g', 17);
        return true;
    case QMetaType::QString:
    case QMetaType::QChar:
        out = quoted(v.toString());
        return true;
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QString& s : v.toStringList())
            parts << quoted(s);
        // The blank is what separates elements. Without it 'a' and 'b' would stand as 'a''b',
        // which reads back as the single string a'b.
        out = QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
        return true;
    }
    case QMetaType::QByteArray:
        out = QLatin1Char('{') + QString::fromLatin1(v.toByteArray().toHex().toUpper()) + QLatin1Char('}');
        return true;
    default:
        return false;
    }
}

// ---- reading values ----

class ValueReader {
public:
    // A cursor over the text of one value. Its methods skip leading blanks and the position only
    // moves forward; a caller ends with atEnd so that leftover text makes the value invalid.
    explicit ValueReader(const QString& t) : s(t) {}
    bool atEnd() {
        skipBlanks();
        return i >= s.size();
    }
    void skipBlanks() {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
    }
    bool peek(QChar c) {
        skipBlanks();
        return i < s.size() && s.at(i) == c;
    }
    // Joins neighbouring quoted runs and codes into one string until something else follows, such
    // as a blank. The result tells whether a piece was found, so '' succeeds with an empty string
    // while missing text fails.
    bool string(QString& out) {
        skipBlanks();
        out.clear();
        bool any = false;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c == QLatin1Char('\'')) {
                ++i;
                for (;;) {
                    // The text ended before the closing quote.
                    if (i >= s.size()) return false;
                    if (s.at(i) == QLatin1Char('\'')) {
                        // Looks one character ahead: two quotes stand for one quote in the string,
                        // a single one closes the run.
                        if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                            out += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    out += s.at(i++);
                }
            } else if (c == QLatin1Char('#')) {
                ++i;
                const qsizetype start = i;
                while (i < s.size() && s.at(i).isDigit())
                    ++i;
                bool ok = false;
                const uint code = s.mid(start, i - start).toUInt(&ok);
                // A "#" without digits fails the conversion, and 0x10FFFF is the last Unicode code
                // point.
                if (!ok || code > 0x10FFFF) return false;
                const char32_t u = code;
                out += QString::fromUcs4(&u, 1);
            } else {
                break;
            }
            any = true;
        }
        return any;
    }
    // Stops before a blank, comma or closing bracket without consuming it. The result may be
    // empty; for {} that is what produces an empty byte array.
    QString word() {
        skipBlanks();
        const qsizetype start = i;
        while (i < s.size() && !s.at(i).isSpace() && s.at(i) != QLatin1Char(')') &&
               s.at(i) != QLatin1Char(']') && s.at(i) != QLatin1Char('}') && s.at(i) != QLatin1Char(','))
            ++i;
        return s.mid(start, i - start);
    }
    // Moves on only when the character matches, so it also serves to skip an optional one.
    bool expect(QChar c) {
        if (!peek(c)) return false;
        ++i;
        return true;
    }

private:
    QString s;
    qsizetype i = 0;
};

// The property's declared type, not the look of the text, decides which form is accepted.
bool readValue(const QMetaProperty& p, const QString& text, QVariant& out) {
    ValueReader r(text);
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        bool ok = false;
        int v = 0;
        if (p.isFlagType()) {
            if (!r.expect(QLatin1Char('['))) return false;
            QStringList keys;
            // peek is also false at the end of the text, so the check for an empty word is what
            // ends the loop when the bracket is missing. The comma between keys is optional.
            while (!r.peek(QLatin1Char(']'))) {
                const QString k = r.word();
                if (k.isEmpty()) return false;
                keys << k;
                r.expect(QLatin1Char(','));
            }
            r.expect(QLatin1Char(']'));
            // There is no key to look up in [], so it is taken directly as zero.
            if (keys.isEmpty()) {
                v = 0;
                ok = true;
            } else {
                v = e.keysToValue(keys.join(QLatin1Char('|')).toLatin1().constData(), &ok);
            }
        } else {
            v = e.keyToValue(r.word().toLatin1().constData(), &ok);
        }
        if (!ok || !r.atEnd()) return false;
        // The number is passed on as an int; QMetaProperty::write turns it into the enumeration
        // type.
        out = QVariant(v);
        return true;
    }
    const int type = p.metaType().id();
    switch (type) {
    case QMetaType::Bool: {
        const QString w = r.word();
        if (!r.atEnd()) return false;
        if (w.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            out = true;
        else if (w.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            out = false;
        else
            return false;
        return true;
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar: {
        bool ok = false;
        const qlonglong v = r.word().toLongLong(&ok);
        if (!ok || !r.atEnd()) return false;
        out = QVariant(v);
        // The number is parsed in the widest signed type first and then converted to the
        // property's own type.
        return out.convert(p.metaType());
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        bool ok = false;
        const qulonglong v = r.word().toULongLong(&ok);
        if (!ok || !r.atEnd()) return false;
        out = QVariant(v);
        return out.convert(p.metaType());
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        bool ok = false;
        // The C locale expects a decimal point whatever the user's settings, matching what
        // QString::number writes.
        const double v = QLocale::c().toDouble(r.word(), &ok);
        if (!ok || !r.atEnd()) return false;
        out = type == QMetaType::Float ? QVariant(float(v)) : QVariant(v);
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QChar: {
        QString v;
        if (!r.string(v) || !r.atEnd()) return false;
        if (type == QMetaType::QChar) {
            // A QChar is one UTF-16 unit, so '' and a code such as #128512, which needs two units,
            // are refused.
            if (v.size() != 1) return false;
            out = QVariant(v.at(0));
        } else {
            out = QVariant(v);
        }
        return true;
    }
    case QMetaType::QStringList: {
        if (!r.expect(QLatin1Char('('))) return false;
        QStringList list;
        while (!r.peek(QLatin1Char(')'))) {
            QString v;
            // This also ends the loop when the closing bracket is missing, because string fails at
            // the end of the text.
            if (!r.string(v)) return false;
            list << v;
        }
        r.expect(QLatin1Char(')'));
        if (!r.atEnd()) return false;
        out = QVariant(list);
        return true;
    }
    case QMetaType::QByteArray: {
        if (!r.expect(QLatin1Char('{'))) return false;
        const QString hex = r.word();
        // QByteArray::fromHex passes over characters that are not hex digits, so length and digits
        // are checked beforehand; {0A1} is refused.
        if (!r.expect(QLatin1Char('}')) || !r.atEnd() || hex.size() % 2) return false;
        for (QChar c : hex)
            if (!isxdigit(c.toLatin1())) return false;
        out = QVariant(QByteArray::fromHex(hex.toLatin1()));
        return true;
    }
    default:
        return false;
    }
}
} // namespace

void RegisterJxClass(const QMetaObject* meta, JxFactory factory) {
    // Registering a class name again replaces its factory; a null meta-object is ignored.
    if (meta) registry().insert(QByteArray(meta->className()), std::move(factory));
}

QString JXComponentToDecodedString(const QObject* AComponent) {
    if (!AComponent) return QString();
    const QMetaObject* mo = AComponent->metaObject();
    const QString cls = QString::fromLatin1(mo->className());
    const QString name = AComponent->objectName();
    QString out = name.isEmpty() ? QStringLiteral("object %1\r\n").arg(cls)
                                 : QStringLiteral("object %1: %2\r\n").arg(name, cls);
    // The meta-object lists inherited properties first. The loader applies lines in the order they
    // stand, so this is also the order in which setters run on loading.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (!streamable(p)) continue;
        QString v;
        if (valueText(p, p.read(AComponent), v))
            out += QStringLiteral("  %1 = %2\r\n").arg(QString::fromLatin1(p.name()), v);
    }
    out += QStringLiteral("end\r\n");
    return out;
}

QString JXComponentToString(const QObject* AComponent) {
    return QString::fromLatin1(EnCodeStr(platform::toAnsi(JXComponentToDecodedString(AComponent))));
}

bool JXComponentToStream(const QObject* AComponent, QIODevice* AStream) {
    if (!AStream) return false;
    const QByteArray b = JXComponentToString(AComponent).toLatin1();
    // A partial write counts as failure, although the bytes already written stay in the stream.
    return AStream->write(b) == b.size();
}

bool JXComponentStrToFile(const QString& S, const QString& AFileName) {
    const QString dir = QFileInfo(AFileName).absolutePath();
    if (!QDir().mkpath(dir)) return false;
    platform::AtomicFile out(AFileName);
    // Each step runs only when the one before succeeded, so a failed write is never committed.
    return out.open() && out.write(platform::toAnsi(S)) && out.commit();
}

bool JXComponentToFile(const QObject* AComponent, const QString& AFileName) {
    return JXComponentStrToFile(JXComponentToString(AComponent), AFileName);
}

bool JXComponentToDecodedFile(const QObject* AComponent, const QString& AFileName) {
    return JXComponentStrToFile(JXComponentToDecodedString(AComponent), AFileName);
}

std::unique_ptr<QObject> JXDecodedStringToComponent(const QString& S) {
    // CR LF is tried first, so the pair counts as one line break.
    QStringList lines = S.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.size() < 2 || lines.last().trimmed() != QLatin1String("end")) return nullptr;
    const QString head = lines.first().trimmed();
    if (!head.startsWith(QLatin1String("object "))) return nullptr;
    const QString rest = head.mid(7).trimmed();
    QString name, cls;
    // Without a colon the whole rest is the class, and the object gets an empty name.
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        name = rest.left(colon).trimmed();
        cls = rest.mid(colon + 1).trimmed();
    } else {
        cls = rest;
    }
    const auto it = registry().constFind(cls.toLatin1());
    // Calling an empty std::function would throw, so an empty factory is treated like an unknown
    // class.
    if (it == registry().constEnd() || !*it) return nullptr;
    std::unique_ptr<QObject> obj = (*it)();
    // A factory that builds some other class than the text names is refused.
    if (!obj || QString::fromLatin1(obj->metaObject()->className()) != cls) return nullptr;
    obj->setObjectName(name);
    const QMetaObject* mo = obj->metaObject();
    // The first line is the header and the last is "end", so the properties lie between them. With
    // none there, the object stays as its factory made it.
    for (qsizetype n = 1; n + 1 < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty()) continue;
        // The first "=" separates name and value; later ones belong to the value. Position 0 would
        // mean a missing name.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) return nullptr;
        const QByteArray prop = line.left(eq).trimmed().toLatin1();
        const int idx = mo->indexOfProperty(prop.constData());
        if (idx < 0) return nullptr;
        const QMetaProperty p = mo->property(idx);
        if (!streamable(p)) return nullptr;
        QVariant v;
        // One bad line rejects the whole text: returning null destroys the partly filled object,
        // so no caller sees it.
        if (!readValue(p, line.mid(eq + 1), v) || !p.write(obj.get(), v)) return nullptr;
    }
    return obj;
}

std::unique_ptr<QObject> JXStringToComponent(const QString& S) {
    return JXDecodedStringToComponent(platform::fromAnsi(DeCodeStr(platform::toAnsi(S))));
}

std::unique_ptr<QObject> JXStreamToComponent(QIODevice* AStream) {
    if (!AStream) return nullptr;
    // A sequential device, such as a socket, cannot seek and is read from where it stands.
    if (!AStream->isSequential()) AStream->seek(0);
    return JXStringToComponent(platform::fromAnsi(AStream->readAll()));
}

void AssignJxProperties(QObject& Dest, const QObject& Source) {
    const QMetaObject* mo = Dest.metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        // The property is looked up by its index in Dest's class and then read from Source, where
        // the index means the same property only if Source is of that class or derived from it.
        const QMetaProperty p = mo->property(i);
        if (streamable(p)) p.write(&Dest, p.read(&Source));
    }
}
