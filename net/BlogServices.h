#pragma once
// What the windows need to post to a blog: the accounts, the secret store, the network and its time limit.
// The program's own are made at first use; tests and the demonstration put others in their place.
#include <chrono>

class QNetworkAccessManager;

namespace harmona {

class AccountStore;
class SecretStore;

struct BlogServices {
    AccountStore& accounts;
    SecretStore& secrets;
    QNetworkAccessManager& network;
    std::chrono::milliseconds timeout{30000};  // for each exchange with the blog
};

// The services the windows use now: the program's (the settings file in the program's configuration
// folder, the desktop's secret store, the network with the system's proxy settings), unless others were
// put in their place.
BlogServices& blogServices();
// Puts other services in the place of those used now (nullptr: the program's), and gives back those it
// replaced, to be put back. They must outlive their use.
BlogServices* useBlogServices(BlogServices* services);

}  // namespace harmona
