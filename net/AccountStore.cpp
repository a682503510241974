/*
 * Keeps blog accounts in an INI file through one QSettings object. Each account is a group named
 * by its id, and two top-level keys hold the ids in the order they were first saved and the id
 * last posted to. save writes a group and appends a new id to the order. account reads a group
 * back and looks up its platform word in the registry, and accounts calls account for each id in
 * the order, so an id whose group is gone or whose platform is unknown is left out. Each method
 * that writes ends with sync, so changes reach the file at once rather than when the object is
 * destroyed.
 */
#include "net/AccountStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

namespace harmona {

namespace {

// Keys at the file's top level, read and written outside any beginGroup, so they never land inside
// an account's group.
const QString Order = QStringLiteral("order");
const QString LastUsed = QStringLiteral("lastUsed");

}  // namespace

// The INI format is asked for explicitly, so the file is plain text at the given path on every
// system.
AccountStore::AccountStore(const QString& path) : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

AccountStore::~AccountStore() = default;

QString AccountStore::usualPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("blog-accounts.ini"));
}

std::optional<BlogAccount> AccountStore::account(const QString& id) const
{
    // An id with no group in the file, as after remove, gives no account rather than one with
    // empty fields.
    if (id.isEmpty() || !m_settings->childGroups().contains(id))
        return std::nullopt;
    // Every read below is relative to the account's group until endGroup, and the group has to be
    // closed before any return. That is why the unknown-platform check waits until after endGroup.
    m_settings->beginGroup(id);
    BlogAccount a;
    a.id = id;
    // The platform as the file names it: a word (its id), so that a file stays readable and a new platform
    // never renames the others.
    const BlogPlatform* kind = blogPlatformOf(m_settings->value(QStringLiteral("kind")).toString());
    a.name = m_settings->value(QStringLiteral("name")).toString();
    a.address = m_settings->value(QStringLiteral("address")).toString();
    a.user = m_settings->value(QStringLiteral("user")).toString();
    a.blogId = m_settings->value(QStringLiteral("blogId")).toString();
    // Anything but the word "basic", a missing key included, reads as WSSE, which is also the
    // struct's default.
    a.atomAuth = m_settings->value(QStringLiteral("atomAuth")).toString() == QLatin1String("basic") ? AtomAuth::basic
                                                                                                 : AtomAuth::wsse;
    a.textBefore = m_settings->value(QStringLiteral("textBefore")).toString();
    a.textAfter = m_settings->value(QStringLiteral("textAfter")).toString();
    // Empty here means the secret is filed under the bare id (see storedSecretKey).
    a.secretKey = m_settings->value(QStringLiteral("secretKey")).toString();
    m_settings->endGroup();
    if (!kind)
        return std::nullopt;  // a platform this version does not know
    a.kind = kind;
    return a;
}

QList<BlogAccount> AccountStore::accounts() const
{
    QList<BlogAccount> out;
    // Walks the saved order rather than childGroups, so accounts come back in the order of first
    // save; an id that is listed but unreadable is skipped.
    for (const QString& id : m_settings->value(Order).toStringList()) {
        if (auto a = account(id))
            out << *a;
    }
    return out;
}

QString AccountStore::save(BlogAccount a)
{
    // Requires the pointer to be the registry's own entry for its id, not merely a platform with a
    // known id. account() can only read back the registered one, so a copy or an unregistered
    // platform gets an empty id.
    if (!a.kind || blogPlatformOf(a.kind->id) != a.kind)
        return {};
    // A new account gets a UUID without braces, which becomes both its group name and its entry in
    // the order.
    if (a.id.isEmpty())
        a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_settings->beginGroup(a.id);
    m_settings->setValue(QStringLiteral("kind"), a.kind->id);
    m_settings->setValue(QStringLiteral("name"), a.name);
    m_settings->setValue(QStringLiteral("address"), a.address);
    m_settings->setValue(QStringLiteral("user"), a.user);
    m_settings->setValue(QStringLiteral("blogId"), a.blogId);
    m_settings->setValue(QStringLiteral("atomAuth"), a.atomAuth == AtomAuth::basic ? QStringLiteral("basic") : QStringLiteral("wsse"));
    m_settings->setValue(QStringLiteral("textBefore"), a.textBefore);
    m_settings->setValue(QStringLiteral("textAfter"), a.textAfter);
    // Removing the key rather than writing an empty value leaves no key for an account whose
    // secret lives under its bare id; account() reads both cases as empty.
    if (a.secretKey.isEmpty())
        m_settings->remove(QStringLiteral("secretKey"));
    else
        m_settings->setValue(QStringLiteral("secretKey"), a.secretKey);
    m_settings->endGroup();
    // Replacing an existing account keeps its place: only a new id is appended, so the order stays
    // that of first save.
    QStringList order = m_settings->value(Order).toStringList();
    if (!order.contains(a.id)) {
        order << a.id;
        m_settings->setValue(Order, order);
    }
    m_settings->sync();
    return a.id;
}

void AccountStore::remove(const QString& id)
{
    // Removing a group name deletes the whole group with all its keys. An id that is not present
    // leaves the order unchanged, but the order is still written.
    m_settings->remove(id);
    QStringList order = m_settings->value(Order).toStringList();
    order.removeAll(id);
    m_settings->setValue(Order, order);
    // The remembered last account is dropped too, so lastUsed does not go on naming the account
    // just removed.
    if (m_settings->value(LastUsed).toString() == id)
        m_settings->remove(LastUsed);
    m_settings->sync();
}

void AccountStore::rememberTexts(const QString& id, const QString& before, const QString& after)
{
    // Only an existing account is updated. Without this check, beginGroup would create a group
    // holding just the two texts, which no order lists and which account() could not read.
    if (!m_settings->childGroups().contains(id))
        return;
    m_settings->beginGroup(id);
    m_settings->setValue(QStringLiteral("textBefore"), before);
    m_settings->setValue(QStringLiteral("textAfter"), after);
    m_settings->endGroup();
    m_settings->sync();
}

QString AccountStore::lastUsed() const
{
    return m_settings->value(LastUsed).toString();
}

// The id is stored as given, without checking that an account has it.
void AccountStore::setLastUsed(const QString& id)
{
    m_settings->setValue(LastUsed, id);
    m_settings->sync();
}

bool AccountStore::writable() const
{
    // status() reflects errors met by the last sync, so this reports how the writes so far went,
    // not just the file's permissions.
    return m_settings->isWritable() && m_settings->status() == QSettings::NoError;
}

}  // namespace harmona
