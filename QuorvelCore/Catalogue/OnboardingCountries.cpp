/*
 * Keeps the languages of each country in one compact text and cuts it into a map when spoken() is
 * first called. Rows end at semicolons, the first space after a row's leading blanks parts the
 * country code from its languages, and commas part the languages. The same split makes both cuts.
 * A new row must keep this form, since the parser does not check it.
 */
#include "QuorvelCore/Catalogue/OnboardingCountries.h"

#include <string_view>

namespace quorvel::OnboardingCountries {

namespace {

// "country language,language; ..." in the order of the storefront table.
constexpr std::string_view spokenRows =
    "us en,es; gb en; ca en,fr; au en; nz en; ie en; in en; sg en,zh; fr fr; be nl,fr; ch de,fr,it; "
    "lu fr,de; de de; at de; it it; es es; mx es; br pt; pt pt; jp ja; kr ko; cn zh; hk zh; tw zh; "
    "ru ru; tr tr; nl nl; se sv; no nb; dk da; fi fi; pl pl; ae ar,en; af fa,ps,en; ag en; ai en; "
    "al sq,en; am hy,ru,en; ao pt; ar es; az az,ru,en; ba bs,hr,sr,en; bb en; bf fr; bg bg,en; "
    "bh ar,en; bj fr; bm en; bn ms,en; bo es; bs en; bt dz,en; bw en; by ru,be; bz en,es; cd fr,sw; "
    "cg fr; ci fr; cl es; cm fr,en; co es; cr es; cv pt; cy el,tr,en; cz cs,en; dm en; do es; "
    "dz ar,fr; ec es; ee et,ru,en; eg ar,en; fj en; fm en; ga fr; gd en; ge ka,ru,en; gh en; gm en; "
    "gr el,en; gt es; gw pt; gy en; hn es; hr hr,en; hu hu,en; id id,en; il he,en; iq ar; is is,en; "
    "jm en; jo ar,en; ke en,sw; kg ky,ru; kh km,en; kn en; kw ar,en; ky en; kz ru,kk; la lo,en; "
    "lb ar,fr,en; lc en; lk si,ta,en; lr en; lt lt,en; lv lv,ru,en; ly ar; ma ar,fr; md ro,ru; "
    "me sr,hr,en; mg mg,fr; mk mk,en; ml fr; mm my,en; mn mn,en; mo zh,en; mr ar,fr; ms en; "
    "mt mt,en; mu en,fr; mv dv,en; mw en; my ms,en,zh; mz pt; na en,af; ne fr; ng en; ni es; "
    "np ne,en; nr en; om ar,en; pa es; pe es; pg en; ph en,tl; pk ur,en; pw en; py es; qa ar,en; "
    "ro ro,en; rs sr,en; rw rw,en,fr; sa ar,en; sb en; sc en,fr; si sl,en; sk sk,en; sl en; sn fr; "
    "sr nl; st pt; sv es; sz en; tc en; td fr,ar; th th,en; tj tg,ru; tm tk,ru; tn ar,fr; to to,en; "
    "tt en; tz sw,en; ua uk,ru; ug en; uy es; uz uz,ru; vc en; ve es; vg en; vn vi,en; vu bi,en,fr; "
    "xk sq,sr; ye ar; za en,af; zm en; zw en";

// Empty pieces are skipped, so a doubled or trailing separator adds nothing: "en,,es," gives "en"
// and "es". Spaces stay in the pieces, and the caller has to strip them.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const size_t end = text.find(separator);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty())
            pieces.emplace_back(piece);
        // The last piece has no separator after it. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return pieces;
}

}  // namespace

const std::map<std::string, std::vector<std::string>>& spoken() {
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> rows;
        for (const std::string& row : split(spokenRows, ';')) {
            // Rows after the first start with the blank that follows the semicolon; it must go
            // before the search for the space behind the country code.
            const size_t start = row.find_first_not_of(' ');
            if (start == std::string::npos)
                continue;
            const std::string_view entry = std::string_view(row).substr(start);
            const size_t space = entry.find(' ');
            // " gb en" has become "gb en" here: the space at 2 gives the key "gb" and the list
            // "en". A country written twice would keep its later row.
            rows[std::string(entry.substr(0, space))] = split(entry.substr(space + 1), ',');
        }
        return rows;
    }();
    return table;
}

}  // namespace quorvel::OnboardingCountries
