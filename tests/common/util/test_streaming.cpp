// The Base64 coder and the text form of objects.
#include "TestSupport.h"
#include "util/uJxCompConversion.h"
#include "util/uJxStreamableComp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

using namespace testing_support;

// Exercises the Base64 coder and the saving and loading of objects through their Qt properties.
// Saving turns the properties into readable text and then into Base64, and loading goes the other
// way and compares the class named in the text with that of the object. The classes must be
// registered before a text is loaded, which registerAll does at the start of the tests that need
// it. The properties are found through the Qt meta-object, so the classes carry Q_OBJECT, and the
// moc output is included at the end because they are defined in a source file.
class TTestComp : public TJxStreamableComp {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER m_count)
    Q_PROPERTY(double Weight MEMBER m_weight)
    Q_PROPERTY(float Ratio MEMBER m_ratio)
    Q_PROPERTY(QString Title MEMBER m_title)
    Q_PROPERTY(bool Active MEMBER m_active)
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
    Q_PROPERTY(QByteArray Raw MEMBER m_raw)
    Q_PROPERTY(Kind Mode MEMBER m_mode)
    Q_PROPERTY(int Transient MEMBER m_transient STORED false)
    Q_PROPERTY(int Computed READ computed)
public:
    enum Kind { KindNone, KindMix, KindTap };
    // Makes the names of the values known to the meta-object, which lets Mode be written as
    // KindTap and not as a number.
    Q_ENUM(Kind)
    using TJxStreamableComp::TJxStreamableComp;
    // There is no setter, so the value is left out of the text, and a text that names it is
    // refused.
    int computed() const { return m_count * 2; }

    int m_count = 0;
    double m_weight = 0;
    float m_ratio = 0;
    QString m_title;
    bool m_active = false;
    QStringList m_lines;
    QByteArray m_raw;
    Kind m_mode = KindNone;
    // Declared as not stored, so it keeps its initial 0 in a loaded object.
    int m_transient = 0;
};

// Adds no property of its own. Its text differs from that of the base class in the class name
// alone, so a refusal can come only from that name.
class TDerivedComp : public TTestComp {
    Q_OBJECT
public:
    using TTestComp::TTestComp;
};

// Shares the property Count with TTestComp, so a loader that matched property names without the
// class would change it.
class TOtherComp : public TJxStreamableComp {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER m_count)
public:
    using TJxStreamableComp::TJxStreamableComp;
    int m_count = 0;
};

namespace {

// Runs again in several tests of one process, so registering a class twice must do no harm.
void registerAll() {
    RegisterJxClass<TTestComp>();
    RegisterJxClass<TDerivedComp>();
    RegisterJxClass<TOtherComp>();
}

// The values aim at the hard spots of the text form: a sign, many decimals, quotes of both kinds,
// a line break, a character outside the 16-bit range and an empty list entry.
void fill(TTestComp& c) {
    c.setObjectName(QStringLiteral("Counter1"));
    c.m_count = -42;
    c.m_weight = 1234.5678901234;
    c.m_ratio = 0.1f;
    c.m_title = QString::fromUtf8("It's \"caf\xC3\xA9\"\r\nline 2 \xF0\x9F\x94\xA5");
    c.m_active = true;
    c.m_lines = {QStringLiteral("a"), QString(), QStringLiteral("c'd")};
    // The length is given because the first byte is zero and would otherwise end the text at once.
    c.m_raw = QByteArray("\x00\xFF\x10", 3);
    c.m_mode = TTestComp::KindTap;
    c.m_transient = 7;
}

TEST(Base64, Rfc4648Vectors) {
    const struct {
        const char* plain;
        const char* coded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EnCodeStr(QByteArray(c.plain)), QByteArray(c.coded)) << c.plain;
        // OutLen is a global that both the coder and the decoder set, so it has to be read before
        // the next call.
        EXPECT_EQ(OutLen, int(qstrlen(c.coded)));
        EXPECT_EQ(DeCodeStr(QByteArray(c.coded)), QByteArray(c.plain)) << c.coded;
        EXPECT_EQ(OutLen, int(qstrlen(c.plain)));
    }
    // The padding character stands after the 64 coding characters as a 65th entry.
    EXPECT_EQ(QByteArray(B64Tbl),
              QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="));
}

TEST(Base64, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Steps of 37 run through the three possible remainders by 3, and so through two, one and no
    // padding characters.
    for (int n = 0; n <= 256; n += 37) {
        const QByteArray part = all.left(n);
        const QByteArray coded = EnCodeStr(part);
        // The integer division rounds up to whole groups: 37 bytes give 39 / 3 = 13 groups and 52
        // characters.
        EXPECT_EQ(coded.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(DeCodeStr(coded), part);
    }
}

TEST(Base64, DecodingTakesWholeGroupsAndCountsOnlyTheAlphabet) {
    // Four characters make a group, and n counting characters in it give n - 1 bytes. In "QU D"
    // the values 16, 20, 0 and 3 form the bytes 41, 40 and 03 in hex; three characters count, so
    // the first two bytes remain, "A@".
    const struct {
        QByteArray coded;
        QByteArray plain;
    } cases[] = {
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"Q===", ""},                             // one counting character gives nothing
        {"QUJDQQ", "ABC"},                        // a trailing part group is ignored
        {"QUJD\r\nREVG", QByteArray("ABC\0", 4)}, // a line break shifts and corrupts the groups
        {"QU D", "A@"},                           // a blank gives zero bits and does not count
        {"=QUJ", QByteArray("\x01\x05", 2)},      // padding first: the bits move down a place
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeCodeStr(c.coded), c.plain) << c.coded.toStdString();
        EXPECT_EQ(OutLen, c.plain.size());
    }
    // The break after the first group pushes the second one along by a place, so line breaks must
    // be removed before decoding.
    EXPECT_NE(DeCodeStr(EnCodeStr("ABCDEF").insert(4, "\n")), QByteArray("ABCDEF"));
}

TEST(TextForm, PinnedLayout) {
    registerAll();
    TOtherComp o;
    o.setObjectName(QStringLiteral("Lic"));
    o.m_count = 42;
    EXPECT_EQ(o.SaveToDecodedString(), QStringLiteral("object Lic: TOtherComp\r\n  Count = 42\r\nend\r\n"));
    EXPECT_EQ(
        o.SaveToString(),
        QString::fromLatin1(QByteArray("object Lic: TOtherComp\r\n  Count = 42\r\nend\r\n").toBase64()));

    TTestComp t;
    fill(t);
    const QString text = t.SaveToDecodedString();
    // An apostrophe is doubled inside the quotes, and characters outside plain ASCII leave the
    // quotes as # and their number. The last one is written as the single code point 128293 and
    // not as two surrogates.
    EXPECT_TRUE(text.contains(QStringLiteral("  Title = 'It''s \"caf'#233'\"'#13#10'line 2 '#128293\r\n")))
        << text.toStdString();
    // The empty entry stays as a pair of quotes; dropping it would shift the entries behind it.
    EXPECT_TRUE(text.contains(QStringLiteral("  Lines = ('a' '' 'c''d')\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Raw = {00FF10}\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Mode = KindTap\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Active = True\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Transient"))); // not stored
    EXPECT_FALSE(text.contains(QStringLiteral("Computed")));  // read-only
}

TEST(TextForm, LoadsBackOnlyIntoTheSameClass) {
    registerAll();
    TTestComp src;
    fill(src);
    const QString coded = src.SaveToString();

    TTestComp dst;
    ASSERT_TRUE(dst.LoadFromString(coded));
    EXPECT_EQ(dst.m_count, src.m_count);
    // Compared exactly, so the text must carry enough digits to give back the same double.
    EXPECT_EQ(dst.m_weight, src.m_weight);
    EXPECT_EQ(dst.m_ratio, src.m_ratio);
    EXPECT_EQ(dst.m_title, src.m_title);
    EXPECT_EQ(dst.m_active, src.m_active);
    EXPECT_EQ(dst.m_lines, src.m_lines);
    EXPECT_EQ(dst.m_raw, src.m_raw);
    EXPECT_EQ(dst.m_mode, src.m_mode);
    // The source held 7, but the value never reached the text.
    EXPECT_EQ(dst.m_transient, 0);
    EXPECT_EQ(dst.objectName(), QString()); // the name is not assigned

    TTestComp viaText;
    ASSERT_TRUE(viaText.LoadFromDecodedString(src.SaveToDecodedString()));
    EXPECT_EQ(viaText.m_title, src.m_title);

    // Another class, a derived class and a base class are all refused and change nothing.
    TOtherComp other;
    // A value other than the default shows that a refused load leaves the object alone.
    other.m_count = 5;
    EXPECT_FALSE(other.LoadFromString(coded));
    EXPECT_EQ(other.m_count, 5);
    TDerivedComp derived;
    // Being derived from the class in the text is not enough; the names must be equal.
    EXPECT_FALSE(derived.LoadFromString(coded));
    EXPECT_EQ(derived.m_count, 0);
    TDerivedComp dsrc;
    dsrc.m_count = 9;
    TTestComp base;
    EXPECT_FALSE(base.LoadFromString(dsrc.SaveToString()));
    EXPECT_EQ(base.m_count, 0);
}

TEST(TextForm, BadTextGivesFalse) {
    registerAll();
    TTestComp t;
    t.m_count = 3;
    // Each text breaks one rule, among them an unknown class, an unknown property, a value of the
    // wrong type, a missing end, an open quote, an unknown enum name and a bad hex digit.
    const QString cases[] = {
        QString(),
        QStringLiteral("garbage"),
        QStringLiteral("object X: TUnknownClass\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  NoSuch = 1\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Count = 'text'\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Count = 1\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Title = 'open\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Mode = KindNothing\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Computed = 4\r\nend\r\n"),
        QStringLiteral("object X: TTestComp\r\n  Raw = {0G}\r\nend\r\n"),
    };
    for (const QString& s : cases) {
        EXPECT_FALSE(t.LoadFromDecodedString(s)) << s.toStdString();
        // The same text goes through the Base64 entry as well, so it is the content that is
        // refused and not the coding.
        EXPECT_FALSE(t.LoadFromString(QString::fromLatin1(s.toLatin1().toBase64()))) << s.toStdString();
    }
    // One case reads Count = 1 before its missing end is noticed, so properties must not reach the
    // object until the whole text has been accepted.
    EXPECT_EQ(t.m_count, 3);
    // Neither the object name nor the last line break is required.
    EXPECT_EQ(JXDecodedStringToComponent(QStringLiteral("object TTestComp\r\n  Count = 8\r\nend")) != nullptr,
              true);
}

class StreamFileTest : public TempDirTest {};

TEST_F(StreamFileTest, FilesAndStreams) {
    registerAll();
    TTestComp src;
    fill(src);
    const QString file = path("new/sub/comp.b64");
    ASSERT_TRUE(src.SaveToFile(file)); // the folders are made
    EXPECT_EQ(ReadAll(file), src.SaveToString().toLatin1());
    TTestComp dst;
    ASSERT_TRUE(dst.LoadFromFile(file));
    EXPECT_EQ(dst.m_title, src.m_title);

    EXPECT_FALSE(dst.LoadFromFile(path("missing.b64")));
    ASSERT_TRUE(src.SaveToDecodedFile(path("comp.txt")));
    // Characters beyond ASCII are written as numbers, so the conversion to Latin-1 loses nothing.
    EXPECT_EQ(ReadAll(path("comp.txt")), src.SaveToDecodedString().toLatin1());
    EXPECT_FALSE(dst.LoadFromFile(path("comp.txt"))); // not the Base64 form

    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    EXPECT_FALSE(src.SaveToStream(nullptr));
    ASSERT_TRUE(src.SaveToStream(&buf));
    TTestComp fromStream;
    // After saving, the buffer stands at its end, so the loader has to go back to the start by
    // itself.
    ASSERT_TRUE(fromStream.LoadFromStream(&buf)); // read from the beginning
    EXPECT_EQ(fromStream.m_lines, src.m_lines);
    EXPECT_FALSE(fromStream.LoadFromStream(nullptr));
}

} // namespace

#include "test_streaming.moc"
