#pragma once
// Texts of the store history page: the page's title and the column headings of its export table.
#include <string>

namespace quorvel::Strings::StoreHistory {

// "Traffic": the page's name, also the last part of its export table's title.
std::string title();
std::string month();
// App Store search traffic.
std::string searchImpressions();
std::string pageViews();
std::string firstDownloads();
// Google Play listing traffic.
std::string visitors();
std::string acquisitions();
// Listing changes kept by the web archive.
std::string field();
std::string before();
std::string after();

std::string competitorLead();

}  // namespace quorvel::Strings::StoreHistory
