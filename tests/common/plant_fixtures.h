#pragma once
// Fixtures of the plant configuration tests: a direct.tuq laid out by hand at the offsets of
// the file format, and a capture of the program log.

#include "TestSupport.h"
#include "util/uLogFile.h"
#include "engine/uRecordFile.h"

#include <QDir>
#include <QFile>

namespace plant_fixtures {

// One 512-byte record laid out by hand.
using Record = testing_support::RecordBytes;

// A complete direct.tuq: every text field filled with spaces where it holds nothing, so that
// the library writes exactly these bytes back; fillers are zero. Furnace slots 1-3 ("E1",
// "E2", "L5"), special option 39 "n", 17 elements, 5 classes, 4 file codes.
inline QByteArray HandMadeDirect() {
    Record r1, r2, r3;
    // ---- record 1 ----
    r1.word(0, 17);           // Nelmts
    r1.word(2, 4);            // Nf
    r1.word(4, 5);            // Ncl
    r1.word(6, 3);            // Nfur
    r1.word(8, 30);           // Maxopt
    r1.word(10, 2);           // Ndul
    r1.word(12, 85);          // Pctuse
    r1.single(14, 150000.0f); // Fcap[1]
    r1.single(18, 120000.0f); // Fcap[2]
    r1.single(22, 5000.5f);   // Fcap[3]
    r1.single(70, 7.25f);     // Fcap[15]
    r1.word(74, 2);           // Def_accurcy
    r1.word(76, 15);          // Chem_wait
    r1.word(78, 90);          // Dir_purge
    r1.word(80, 10);          // Req_warning
    r1.word(82, 1);           // Ispar[1]
    r1.word(146, 33);         // Ispar[33]
    r1.word(148, 5);          // Crg_factor
    r1.word(150, 4);          // Sel_for_avg
    r1.word(152, 100);        // Dummy_cost
    r1.word(154, 15);         // Mfur
    r1.word(156, 60);         // Mele
    r1.word(158, 15);         // Mcls
    r1.word(160, 25);         // Mfil
    r1.word(162, 25);         // Mswt
    r1.blank(164, 300);       // Vele[1..60]
    const char* elements[] = {"CR", "C",  "MN", "SI", "P",   "S",   "CU",   "NI", "MO",
                              "SN", "AL", "FE", "CO", "CAO", "MGO", "SIO2", "ASH"};
    for (int i = 0; i < 17; ++i)
        r1.text(164 + 5 * i, 5, elements[i]);
    r1.text(164 + 5 * 59, 5, "ZZ");        // Vele[60]
    r1.single(464, 1.0f);                  // Def_unit_weight
    r1.single(468, 100.0f);                // Def_max_usage
    r1.text(472, 6, "\x01pw\xFF\x81\x02"); // Master_pw: opaque bytes, kept exactly
    r1.text(478, 6, "secret");             // Pgm_pw
    r1.text(484, 1, "C");                  // Ram_drive
    r1.text(485, 10, "1008");              // Def_grade
    r1.text(495, 7, "Melt");               // Def_melt_dev
    r1.text(502, 2, "E1");                 // Def_furn
    r1.single(504, 0.25f);                 // Tramp_val

    // ---- record 2 ----
    r2.text(0, 100, QByteArray(100, 'n')); // Spopt
    r2.b[0] = 'y';                         // Spopt[1]
    r2.b[2] = 'm';                         // Spopt[3]
    r2.b[11] = 'b';                        // Spopt[12]
    r2.b[99] = 't';                        // Spopt[100]
    r2.blank(100, 410);                    // Dele .. Fa
    r2.text(100, 5, "C");                  // Dele[1]
    r2.text(145, 5, "N");                  // Dele[10]
    const char* classes[] = {"SCRAP", "IRON", "ALLOY", "FLUX", "CARB"};
    const char* shops[] = {"Scrap", "Pig iron", "Alloys", "Fluxes", "Carbon"};
    for (int i = 0; i < 5; ++i) {
        r2.text(150 + 6 * i, 6, classes[i]);
        r2.text(240 + 12 * i, 12, shops[i]);
        r2.text(420 + i, 1, i == 0 ? "p" : "l");
    }
    r2.text(150 + 6 * 14, 6, "LAST"); // Clas[15]
    r2.text(435, 1, "1");             // Furn[1]
    r2.text(436, 1, "2");             // Furn[2]
    r2.text(437, 1, "5");             // Furn[3]
    r2.text(450, 1, "A");             // Fa slot 1 code 1
    r2.text(465, 1, "B");             // Fa slot 1 code 2
    r2.text(467, 1, "Q");             // Fa slot 3 code 2
    r2.text(509, 1, "Z");             // Fa slot 15 code 4

    // ---- record 3 ----
    r3.text(0, 25, QByteArray(25, 'n')); // Stdsw
    r3.b[0] = 'y';
    r3.b[8] = 'e';
    r3.b[24] = 'b';
    r3.text(25, 2, "Lb");
    r3.text(27, 3, "Lot");
    r3.text(30, 30, "Sample Melt Shop");
    r3.text(60, 9, "03/01/26");
    r3.text(69, 8, "08:00:00");
    r3.blank(77, 150); // Fname
    r3.text(77, 6, "INV");
    r3.text(83, 6, "AVG");
    r3.text(89, 6, "SCR");
    r3.text(95, 6, "PUR");
    r3.text(77 + 6 * 24, 6, "LASTF"); // Fname[25]
    r3.text(227, 4, "abcd");          // Norc
    r3.text(231, 6, "Pounds");        // Prtlb
    r3.blank(237, 120);               // Sub_Class
    r3.text(237, 6, "SUB11");         // group 1 entry 1
    r3.text(333, 6, "SUB24");         // group 2 entry 4
    r3.text(351, 6, "SUB54");         // group 5 entry 4
    r3.word(357, 1);                  // Num_subs[1]
    r3.word(365, 4);                  // Num_subs[5]
    r3.text(367, 1, "$");
    r3.text(368, 8, "12/31/25");
    r3.text(376, 3, "CIF");
    r3.text(379, 5, "AL"); // Dele_2[1]
    r3.text(384, 5, "B");
    r3.text(389, 5, "TI");
    r3.text(394, 3, "\xE9x7"); // C_spare
    r3.text(397, 15, "ffv");   // Furn_type
    r3.text(412, 15, "EEL");   // Furn1
    r3.text(427, 5, "FE");
    r3.text(432, 6, "SCRAP");
    r3.text(438, 6, "INV");
    r3.text(444, 1, "y");
    r3.text(445, 3, "CIF");
    for (int i = 0; i < 5; ++i)
        r3.word(448 + 2 * i, quint16(i + 1)); // Help_bkg .. Max_solves
    r3.text(458, 5, "Grade");
    r3.text(463, 6, "Heat");
    for (int i = 0; i < 5; ++i)
        r3.word(469 + 2 * i, quint16(i + 6)); // High_bkg .. Mp
    r3.text(479, 3, "129");
    r3.word(482, 11);    // Mtd_warning
    r3.word(484, 2000);  // Zyn_ton
    r3.word(486, 12);    // Max_use
    r3.word(488, 13);    // Max_forms
    r3.word(490, 65535); // Db_index
    r3.text(492, 2, "SC");
    r3.text(494, 6, "MIDSCR");
    return rec::MakeHeader(512) + r1.b + r2.b + r3.b;
}

// The byte at offset off of record rec (1..3) of a direct.tuq.
inline char& At(QByteArray& file, int rec, int off) {
    return file[rec * 512 + off];
}

inline const QByteArray kCustomTuq = "* Custom options of the sample plant\r\n"
                                     "opt05=y  :Keep the licence plates\r\n"
                                     "*opt30=n :Licence plates off\r\n";

// Writes the hand-made direct.tuq (or bytes) and a custom.tuq into dir.
inline void WritePlant(const QString& dir, const QByteArray& direct = HandMadeDirect(),
                       const QByteArray& custom = kCustomTuq) {
    ASSERT_TRUE(testing_support::WriteAll(dir + QStringLiteral("/direct.tuq"), direct));
    ASSERT_TRUE(testing_support::WriteAll(dir + QStringLiteral("/custom.tuq"), custom));
}

// Sends the program log into a folder for the lifetime of the object.
class ProgramLogCapture {
public:
    explicit ProgramLogCapture(const QString& dir)
        : m_dir(LogFileDir), m_stub(LogFileStub), m_auto(LogFileAutoName) {
        LogFileDir = dir;
        LogFileStub = QStringLiteral("plant");
        LogFileAutoName = true;
        LastLogNameTS = QDate();
        m_file = GetLogFilename(QString());
    }
    ~ProgramLogCapture() {
        LogFileDir = m_dir;
        LogFileStub = m_stub;
        LogFileAutoName = m_auto;
        LastLogNameTS = QDate();
    }
    ProgramLogCapture(const ProgramLogCapture&) = delete;
    ProgramLogCapture& operator=(const ProgramLogCapture&) = delete;
    QString text() const { return QString::fromLatin1(testing_support::ReadAll(m_file)); }

private:
    QString m_dir, m_stub;
    bool m_auto;
    QString m_file;
};

} // namespace plant_fixtures
