#pragma once
// The material data module over a sample installation, for the tests of the material windows,
// and the guards that put back every global it touches: the data module's collections, the
// messages database and the user's folder. Each guard keeps what it found and puts it back when
// it goes, whatever the test did meanwhile.

#include "MatLogTestEnv.h"
#include "config/uZynCommon.h"
#include "dmFenro.h"
#include "messages/udmZynMsgsDb.h"
#include "records/uFenroTuq.h"
#include "records/uMatPtrTuq.h"

#include <QDir>
#include <memory>
#include <optional>

namespace testing_support {

// Puts a global back as it was when the guard was made.
template <class T> class ScopedGlobal {
public:
    explicit ScopedGlobal(T& Global) : m_global(Global), m_old(Global) {}
    ~ScopedGlobal() { m_global = std::move(m_old); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T& m_global;
    T m_old;
};

// The material collections the data module loads (records and pointers) left empty and not
// loaded when the guard goes, so that no later test finds this test's installation in them.
class ScopedMaterialCollections {
public:
    ScopedMaterialCollections() = default;
    ~ScopedMaterialCollections() {
        MatPtrTuqs.Clear();
        MatPtrTuqs.IsLoaded = false;
        FenroTuqs.Clear();
        FenroTuqs.IsLoaded = false;
    }
    ScopedMaterialCollections(const ScopedMaterialCollections&) = delete;
    ScopedMaterialCollections& operator=(const ScopedMaterialCollections&) = delete;
};

// A messages database of the installation in the current folder, in place of the global one
// for the guard's lifetime.
class ScopedMessagesDb {
public:
    ScopedMessagesDb() : m_old(dmZynMsgsDb) {
        dmZynMsgsDb = nullptr;
        m_msgs = std::make_unique<TdmZynMsgsDb>();
    }
    ~ScopedMessagesDb() { m_msgs.reset(); }
    ScopedMessagesDb(const ScopedMessagesDb&) = delete;
    ScopedMessagesDb& operator=(const ScopedMessagesDb&) = delete;

private:
    ScopedGlobal<TdmZynMsgsDb*> m_old; // put back after the database has gone
    std::unique_ptr<TdmZynMsgsDb> m_msgs;
};

// A special option of the plant configuration put back as it was.
class ScopedSpOpt {
public:
    explicit ScopedSpOpt(int Option) : m_option(Option), m_old(DirectTuq.Spopt(Option)) {}
    ~ScopedSpOpt() { DirectTuq.SetSpOpt(m_option, m_old); }
    ScopedSpOpt(const ScopedSpOpt&) = delete;
    ScopedSpOpt& operator=(const ScopedSpOpt&) = delete;

private:
    int m_option;
    QString m_old;
};

// A sample installation written into the test's folder, which is the current directory.
class SampleInstallTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        useSampleInstallation();
        if (HasFatalFailure()) return;
    }
};

// The material data module loaded from the installation the base fixture made; when it goes,
// the collections it loaded are emptied and, with OwnMessagesDb, the messages database is the
// one before.
template <class Base, bool OwnMessagesDb> class WithDataModule : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        m_collections.emplace();
        if (OwnMessagesDb) m_msgs.emplace();
        dm = std::make_unique<TDM>();
        ASSERT_TRUE(dm->IsConfigured());
        this->dlg->clear();
    }
    void TearDown() override {
        dm.reset();
        m_msgs.reset();
        m_collections.reset();
        Base::TearDown();
    }

    std::unique_ptr<TDM> dm;

private:
    std::optional<ScopedMaterialCollections> m_collections;
    std::optional<ScopedMessagesDb> m_msgs;
};

// The material windows over the bare sample installation, with a messages database of their own.
using MaterialDataTest = WithDataModule<SampleInstallTest, true>;

// A change-log test (MatLogTest) with the data module loaded, run from the installation's
// folder "user"; the user's folder is put back afterwards.
class DataModuleTest : public WithDataModule<MatLogTest, false> {
protected:
    void SetUp() override {
        WithDataModule::SetUp();
        if (HasFatalFailure()) return;
        m_curUser.emplace(Cur_User);
        QDir(tmp.path()).mkpath(QStringLiteral("user"));
        ASSERT_TRUE(QDir::setCurrent(tmp.path() + QStringLiteral("/user")));
    }
    void TearDown() override {
        m_curUser.reset();
        WithDataModule::TearDown();
    }
    // The user's spool and report files go into the installation folder.
    void SpoolIntoInstallation() { Cur_User = tmp.path() + QStringLiteral("/"); }

private:
    std::optional<ScopedGlobal<QString>> m_curUser;
};

} // namespace testing_support
