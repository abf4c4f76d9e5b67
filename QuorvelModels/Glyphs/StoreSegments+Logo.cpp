/*
 * Picks a glyph by store with a plain switch; a value outside the four cases gets the App Store
 * logo.
 */
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"

namespace quorvel {

Ph StoreSegments::logo(Store store) {
    switch (store) {
        case Store::appStore:
            return Ph::appStoreLogo;
        case Store::iPad:
            return Ph::deviceTablet;
        case Store::mac:
            return Ph::desktop;
        case Store::googlePlay:
            return Ph::googlePlayLogo;
    }
    return Ph::appStoreLogo;
}

}  // namespace quorvel
