// Deployment.cpp — config/deployment.json: the values that differ per deployment (identifiers,
// store links, addresses). They live here, in the pack, rather than in the game's code.
#include "tools/assetgen/Generators.h"

namespace assetgen {

namespace {

constexpr const char* kDeployment = R"({
  "storeName": "Google",
  "deviceType": "Android",
  "channel": "",
  "feedbackMailText": "",
  "packageName": "com.quenzo.velorine",
  "Google:THIS_APP_ID": "velorine",
  "Google:THIS_APP_STORE_URL": "market://details?id=com.quenzo.velorine",
  "Google:THIS_APP_STORE_URL_LONG": "https://play.google.com/store/apps/details?id=com.quenzo.velorine",
  "Google:THIS_APP_STORE_URL_PREFIX.Chinese": "market://details?id=",
  "Google:THIS_APP_STORE_URL_LONG.Chinese": "https://app.mi.com/details?id=com.quenzo.velorine",
  "Google:EMAIL_FEEDBACK_ADDRESS": "feedback@velorine.example",
  "ShowAddressee": "show@velorine.example",
  "awardPageAddress": "https://www.velorine.example/award",
  "parentsPageAddress": "https://www.velorine.example/parents",
  "moreGamesSearchLink": "market://search?q=pub:Quenzo",
  "socialNetworkAppId": "velorine.social"
}
)";

}  // namespace

void addDeploymentJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"deployment settings", [&pack] { pack.writeText("config/deployment.json", kDeployment); }});
}

}  // namespace assetgen
