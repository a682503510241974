#pragma once
// The posters of the three interfaces, each in a file of its own; makePoster picks one by the account's kind.
#include "net/BlogPoster.h"

namespace harmona {

BlogPoster* makeWordPressPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                                QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent);
BlogPoster* makeAtomPubPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                              QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent);
BlogPoster* makeMetaWeblogPoster(const BlogAccount& account, const QString& secret, const BlogPost& post,
                                 QNetworkAccessManager& network, std::chrono::milliseconds timeout, QObject* parent);

}  // namespace harmona
