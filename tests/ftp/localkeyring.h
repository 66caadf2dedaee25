#pragma once

#include "tests/support/scopedenv.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// A desktop secret store of the test's own: a private session bus and a keyring daemon on it,
// unlocked, with its files in a temporary home. The bus address is this process's for the
// life of the object.
class LocalKeyring
{
public:
    LocalKeyring();
    ~LocalKeyring();

    bool started() const { return m_started; }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
    std::unique_ptr<ScopedEnv> m_address;
    bool m_started = false;
};
