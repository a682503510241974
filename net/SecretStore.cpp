/*
 * Carries out the secret store's read, write and remove through QtKeychain jobs. Each builds a job
 * for the service name and hands it to run, which sets it up, connects its finished signal and
 * starts it. outcomeOf turns the job's error code into a SecretOutcome. An optional finish step
 * adjusts that outcome before the caller's callback sees it: read copies the secret, and remove
 * treats a missing entry as done.
 */
#include "net/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace harmona {

namespace {

// Maps each QKeychain error to one of the four statuses; the job's error text is kept only when
// the status is not done.
SecretOutcome outcomeOf(const QKeychain::Job& job)
{
    SecretOutcome out;
    switch (job.error()) {
    case QKeychain::NoError: out.status = SecretOutcome::Status::done; break;
    case QKeychain::EntryNotFound: out.status = SecretOutcome::Status::notFound; break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: out.status = SecretOutcome::Status::noStore; break;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError: out.status = SecretOutcome::Status::failed; break;
    }
    if (out.status != SecretOutcome::Status::done)
        out.detail = job.errorString();
    return out;
}

// Starts the job and calls `done` with its outcome, as long as `context` lives. The job deletes itself.
void run(QKeychain::Job* job, const QString& key, QObject* context, SecretStore::Done done,
         std::function<void(SecretOutcome&, QKeychain::Job&)> finish = {})
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never the plain settings file
    job->setKey(key);
    // The QPointer turns null once the context is destroyed, so a job finishing afterwards calls
    // neither finish nor done.
    QPointer<QObject> alive(context);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [alive, done = std::move(done), finish = std::move(finish)](QKeychain::Job* finished) {
                         if (!alive)
                             return;
                         SecretOutcome out = outcomeOf(*finished);
                         // finish runs before done so that the callback sees the adjusted outcome.
                         if (finish)
                             finish(out, *finished);
                         done(out);
                     });
    job->start();
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

void KeychainSecretStore::read(const QString& key, QObject* context, Done done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    run(job, key, context, std::move(done), [](SecretOutcome& out, QKeychain::Job& finished) {
        if (out.status == SecretOutcome::Status::done)
            out.secret = static_cast<QKeychain::ReadPasswordJob&>(finished).textData();
    });
}

void KeychainSecretStore::write(const QString& key, const QString& secret, QObject* context, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    run(job, key, context, std::move(done));
}

void KeychainSecretStore::remove(const QString& key, QObject* context, Done done)
{
    run(new QKeychain::DeletePasswordJob(m_service), key, context, std::move(done), [](SecretOutcome& out, QKeychain::Job&) {
        // A default-constructed outcome has status done and an empty detail.
        if (out.status == SecretOutcome::Status::notFound)
            out = {};  // nothing to remove is removed
    });
}

}  // namespace harmona
