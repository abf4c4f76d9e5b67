#pragma once
// Two blocks of the apps page's view that stand apart: the open developer catalogue (its lists per
// store and source, filtered, with the ticks and the add button) and the keyword-export import (the
// file button, the preview of what the read file would do, the last outcome). Pure functions of the
// models they read; they change nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Shared/ViewOutcome.h"

namespace quorvel {

class AppModel;
class CatalogueModel;

namespace AppsPresenter {

// Between the parts of one line of a card.
inline constexpr const char* dot = " \u00B7 ";

struct Catalogue {
    struct App {
        std::string id;  // store code, ":" and store id: what the page sends back to tick it
        std::string store;
        std::string storeID;
        std::string name;
        // The picture's address as the catalogue gives it. The page draws the picture from the icon
        // cache, as every app's icon, and never from this address.
        std::optional<std::string> icon;
        std::optional<std::string> notOut;
        std::string detail;  // the device or store word, " · ", the store id
        bool here = false;   // followed already when the catalogue opened
        bool ticked = false;
        bool operator==(const App&) const = default;
    };
    // The apps of one store from one source.
    struct List {
        int64_t index = 0;  // the list's place in the model, sent back to tick all or none
        std::string store;
        std::string title;
        std::string selectAll;
        std::string selectNone;
        std::string source;  // where the list comes from, counting all its apps
        std::optional<std::string> partial;
        bool partialAmber = false;
        std::vector<App> apps;  // those the filter lets through
        bool operator==(const List&) const = default;
    };
    struct Glyphs {
        Ph magnifyingGlass = Ph::magnifyingGlass;
        Ph info = Ph::info;
        Ph square = Ph::square;
        Ph checkSquare = Ph::checkSquare;
        Ph appStore = Ph::appStoreLogo;
        Ph googlePlay = Ph::googlePlayLogo;
        bool operator==(const Glyphs&) const = default;
    };

    std::string title;
    std::string note;
    std::string filterPlaceholder;
    std::string filter;
    std::string state;  // "reading", "read" or "nothing"
    std::string reading;
    std::string nothing;
    std::vector<List> lists;
    std::optional<ViewOutcome> outcome;
    std::string cancel;
    std::string add;
    bool canAdd = false;
    bool working = false;
    std::string tracked;
    // The icon files' version: it grows when the lists' pictures reach the cache, so the page asks again.
    int64_t iconsVersion = 0;
    Glyphs glyphs;
    bool operator==(const Catalogue&) const = default;
};

struct Astro {
    // What the read file would do.
    struct Preview {
        std::string file;
        std::optional<std::string> apps;
        std::string summary;
        std::optional<std::string> more;  // the secondary counts joined by " · "
        // What is left out: countries, unreleased apps, other stores, what holds hidden characters.
        std::vector<std::string> notes;
        std::optional<std::string> skipped;
        std::string importTitle;
        bool importEnabled = false;
        std::string cancel;
        bool operator==(const Preview&) const = default;
    };

    std::string title;
    std::string lead;
    std::string choose;
    std::string reading;
    bool busy = false;
    std::optional<Preview> preview;
    std::optional<ViewOutcome> outcome;
    Ph fileGlyph = Ph::fileText;
    Ph downloadGlyph = Ph::downloadSimple;
    bool operator==(const Astro&) const = default;
};

// The open catalogue as the page draws it; `iconsVersion` is AppModel::iconsVersion.
Catalogue catalogue(const CatalogueModel& model, int64_t iconsVersion);
// The import block: always there; the preview while the model holds a read file.
Astro astro(const AppModel& model, bool busy);

// Keys in field order; an absent optional is left out, lists and Booleans always written.
void to_json(JSON& json, const Catalogue::App& app);
void to_json(JSON& json, const Catalogue::List& list);
void to_json(JSON& json, const Catalogue::Glyphs& glyphs);
void to_json(JSON& json, const Catalogue& catalogue);
void to_json(JSON& json, const Astro::Preview& preview);
void to_json(JSON& json, const Astro& astro);

}  // namespace AppsPresenter

}  // namespace quorvel
