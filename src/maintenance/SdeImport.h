#pragma once
// Importing today's game from the game's static data export: the zip of JSON Lines files
// (eve-online-static-data-<build>-jsonl.zip) or a folder of its .jsonl files. The import
// reads the tables it needs line by line, builds the whole catalogue in memory and only
// then replaces the folder's: res/NewItems.dat (the inventable Tech 1 items, their Tech 2
// products and every material and component of their builds), res/decryptors, the
// organisation tree from the market groups when the folder has none, user/UserItems.dat
// (prices and places of the items that remain) and res/Today.dat, which makes the folder
// one of today's game. A fault of the input ends it with a message naming the file and
// line, and nothing in res/ or user/ changes.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "maintenance/DumpImport.h"

class Vexilon;
class SdeImportRun;
class SdeReading;

struct SdeImportCounts {
    int T1Items = 0;
    int T2Items = 0;
    int OtherItems = 0;
    int DecryptorFamilies = 0;
    int Decryptors = 0;
    int Skills = 0;
    int SolarSystems = 0;
    QStringList Missing;  // the optional files the export lacked
    std::int32_t BuildNumber = 0;
    bool TreeBuilt = false;
    int Categories = 0;
    int Subcategories = 0;
    int Groups = 0;
};

enum class SdeImportStatus { Idle, Running, Done, Failed, Refused, Aborted };

// One import as a job: Start has the export read on threads of their own (SdeReading),
// reporting one phase and its steps (a megabyte each), and builds the catalogue on the
// event loop once all is read; Abort ends it with nothing changed; finished() ends every run
// exactly once. Replacing a folder of the 2011 game, or dropping more than half of the items the
// user has prices or places for, is asked (Ask), refused (Refuse) or done (Allow, the command
// line's --force).
class SdeImport : public QObject {
    Q_OBJECT
public:
    SdeImport(Vexilon& core, QString path, LargeDrop overwrite, QObject* parent = nullptr);
    // With a reading already started, so that the export is read while the folder loads.
    SdeImport(Vexilon& core, std::unique_ptr<SdeReading> reading, LargeDrop overwrite,
              QObject* parent = nullptr);
    ~SdeImport() override;

    // finished() may come within Start, when the input is refused at once.
    void Start();
    void Abort();
    bool IsRunning() const { return status_ == SdeImportStatus::Running; }
    bool IsFinished() const {
        return status_ != SdeImportStatus::Idle && status_ != SdeImportStatus::Running;
    }
    SdeImportStatus Status() const { return status_; }
    // Why it failed or was refused; what it imported when done.
    const QString& Message() const { return message_; }
    const SdeImportCounts& Counts() const { return counts_; }

signals:
    // The catalogue is about to be replaced: let go of every reference into it.
    void catalogueReplacing();
    void phaseStarted(const QString& text, int total);
    void advanced();
    void finished();

private:
    void End(SdeImportStatus status, const QString& message);
    // Emits advanced() for each megabyte read since the last; false when that ended the run.
    bool ReportProgress();
    // Every thread of the reading has ended: its fault ends the run, else the build follows.
    void ReadingDone();
    void Build();

    Vexilon& core_;
    QString path_;
    LargeDrop overwrite_;
    SdeImportStatus status_ = SdeImportStatus::Idle;
    QString message_;
    SdeImportCounts counts_;
    std::unique_ptr<SdeReading> reading_;  // one started before Start, if any
    std::unique_ptr<SdeImportRun> run_;
};

// What the import says of the optional files the export lacked.
QString MissingFilesNote(const QStringList& files);

// The message of a refused replacement of the 2011 catalogue: a question (Ask) or why
// nothing was done (Refuse).
QString Replace2011Text(LargeDrop overwrite);
