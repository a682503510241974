#pragma once
// Runs one post to its end through the event loop, as the form does.
#include "net/BlogPoster.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

namespace harmona {

inline std::ostream& operator<<(std::ostream& os, BlogError::Why why)
{
    return os << "why=" << static_cast<int>(why);
}

}  // namespace harmona

namespace harmona::testing_support {

class PostRunner {
public:
    std::chrono::milliseconds timeout{5000};
    QList<PostStep> steps;

    // Starts a poster for the account and waits for its end (at most 20 s).
    Expected<PostedEntry, BlogError> post(const BlogAccount& account, const QString& secret, const BlogPost& post,
                                          const std::function<void(BlogPoster&)>& whileRunning = {})
    {
        std::unique_ptr<BlogPoster> poster(makePoster(account, secret, post, m_network, timeout));
        QEventLoop loop;
        QObject::connect(poster.get(), &BlogPoster::finished, &loop, &QEventLoop::quit);
        QObject::connect(poster.get(), &BlogPoster::stepStarted, &loop, [this](PostStep s) { steps << s; });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        poster->start();
        if (whileRunning)
            whileRunning(*poster);
        if (!poster->isFinished())
            loop.exec();
        if (!poster->isFinished()) {
            ADD_FAILURE() << "the post never finished";
            return failure(BlogError(BlogError::Why::network, QStringLiteral("never finished")));
        }
        return poster->outcome();
    }

private:
    QNetworkAccessManager m_network;
};

}  // namespace harmona::testing_support
