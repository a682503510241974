#pragma once
// The blog accounts as the settings keep them, one group an account, in a settings file of the program's
// own. The secrets never go here (see SecretStore).
#include "net/BlogAccount.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace harmona {

class AccountStore {
public:
    // The accounts in the settings file at `path` (INI, UTF-8).
    explicit AccountStore(const QString& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // The program's: blog-accounts.ini in the program's configuration folder.
    static QString usualPath();

    // In the order they were first saved.
    QList<BlogAccount> accounts() const;
    std::optional<BlogAccount> account(const QString& id) const;
    // Adds an account (one without an id is given one) or replaces the one with its id; the id saved.
    // An account of a platform outside the registry is not saved (an empty id): it could not be read back.
    QString save(BlogAccount account);
    void remove(const QString& id);
    // Keeps what was written before and after the table with the account, for its next post.
    void rememberTexts(const QString& id, const QString& before, const QString& after);
    // The account posted to last, to be offered first.
    QString lastUsed() const;
    void setLastUsed(const QString& id);
    // False when the settings file could not be written (its folder read-only, the disk full).
    bool writable() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace harmona
