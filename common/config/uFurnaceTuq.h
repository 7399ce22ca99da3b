#pragma once
// The furnace list. direct.tuq has room for 15 furnace slots; a plant with more furnaces, or
// whose furnaces carry cost data, sets special option 39 and keeps them in the text file
// furnace.tuq beside direct.tuq, one furnace a line in fixed columns (comment lines begin
// with "*"). The global list FurnaceTuqs holds that file's furnaces; the furnace queries of
// TDirectTuq answer from it or from the slots, whichever the option chooses.
//
// Thread rule: user-interface thread only.

#include "engine/uRecordFile.h"

#include <QString>
#include <QStringList>
#include <array>

class TDirectTuq;

// One furnace.
class TFurnaceTuq {
public:
    // Copies every field but Index.
    void Assign(const TFurnaceTuq& Source);

    QString FceId() const { return FFceId; }
    void SetFceId(const QString& Value) { FFceId = Value; }
    float Capacity() const { return FCapacity; }
    void SetCapacity(float Value) { FCapacity = Value; }
    // The type: from furnace.tuq the type word lower-cased and padded to 9 characters; built
    // from the slots the word of the type letter (or the letter itself, see TFurnaceTuqs::Save).
    QString Desc() const { return FDesc; }
    void SetDesc(const QString& Value) { FDesc = Value; }
    QString FType() const { return FDesc; }
    void SetFType(const QString& Value) { FDesc = Value; }
    // Availability code Index (0..3); a range error outside.
    QString Avail(int Index) const;
    void SetAvail(int Index, const QString& Value);
    float DrossRecPct() const { return FDrossRecPct; }
    void SetDrossRecPct(float Value) { FDrossRecPct = Value; }
    float DrossCostPerKg() const { return FDrossCostPerKg; }
    void SetDrossCostPerKg(float Value) { FDrossCostPerKg = Value; }
    float FeRecPct() const { return FFeRecPct; }
    void SetFeRecPct(float Value) { FFeRecPct = Value; }
    float FeCostPerKg() const { return FFeCostPerKg; }
    void SetFeCostPerKg(float Value) { FFeCostPerKg = Value; }
    float FceProcCost() const { return FFceProcCost; }
    void SetFceProcCost(float Value) { FFceProcCost = Value; }

    // 1-based number of the furnace in its source (data line or slot); 0 when filled in by Save.
    int Index = 0;

private:
    QString FFceId;
    float FCapacity = 0;
    QString FDesc;
    std::array<QString, 4> FAvail;
    float FDrossRecPct = 0;
    float FDrossCostPerKg = 0;
    float FFeRecPct = 0;
    float FFeCostPerKg = 0;
    float FFceProcCost = 0;
};

class TFurnaceTuqs : public TTuqCollection<TFurnaceTuq> {
public:
    using TTuqCollection::TTuqCollection;

    // Empties the list; SpOpt39 and IsLoaded become False.
    void Clear();
    // Replaces the items by copies of Source's items.
    void Assign(const TFurnaceTuqs& Source);

    // Fills the list for the configuration: with its special option 39 on (any letter but
    // blank or "n") from furnace.tuq (GetFilename(AFilename)), else from the furnace slots.
    // True when the list has at least one furnace. The one-argument form uses DirectTuq.
    bool Execute(const QString& AFilename);
    bool Execute(const QString& AFilename, const TDirectTuq& Config);
    // furnace.tuq in the folder of AFilename when it is there (it becomes FileName); else
    // FileName when that file exists; else the home data directory's furnace.tuq.
    QString GetFilename(const QString& AFilename);
    // The home data directory's furnace.tuq.
    QString GetFilename() const;
    // Appends the furnaces of a furnace.tuq (a missing file gives none). True when the file
    // had at least one line.
    bool LoadFromDataFile(const QString& AFilename);
    // Saves the list where it belongs. With special option 39 "y": furnace.tuq (AFilename, or
    // the home data directory's when blank), filled first from the slots when the list is
    // empty. Otherwise the furnaces go into the slots (at most 15) and direct.tuq is written
    // to the home directory; an empty list writes nothing and gives False. The one-argument
    // form uses DirectTuq.
    bool Save();
    bool Save(TDirectTuq& Config, const QString& AFilename = QString());
    // Writes furnace.tuq: the comment lines of an existing file (with a new stamp line) or
    // the standard header, then one line per furnace. A file that cannot be read or written
    // gives "Error reading/writing " + name + "." and False; the old file stays as it was.
    bool SaveToDataFile(const QString& AFilename);

    // The first furnace whose trimmed id equals the trimmed sFceId (IsSameText); nullptr when
    // none.
    TFurnaceTuq* GetItemsByFceId(const QString& sFceId) const;
    TFurnaceTuq* ItemsByFceId(const QString& sFceId) const { return GetItemsByFceId(sFceId); }
    void SetFurnaceTuq(int Index, const TFurnaceTuq& Value) { Items(Index)->Assign(Value); }

    // The list was read from furnace.tuq.
    bool SpOpt39() const { return FSpOpt39; }
    bool ExternalFce() const { return FSpOpt39; }

    // One furnace as a line of furnace.tuq, and back.
    static QString FormatLine(const TFurnaceTuq& F);
    static void ParseLine(const QString& Line, TFurnaceTuq& F);
    // The 29 comment lines a new furnace.tuq begins with; the first is the stamp line.
    static QStringList HeaderLines();
    // "* FURNACE.TUQ file updated: " and today's date in the short date form.
    static QString StampLine();
    // The type word written for a description: the word of its first letter; for another
    // letter the description itself, trimmed and capitalised.
    static QString TypeWord(const QString& ADesc);

private:
    bool FSpOpt39 = false;
};

extern TFurnaceTuqs FurnaceTuqs;
