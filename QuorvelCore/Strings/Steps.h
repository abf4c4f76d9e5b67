/*
 * Declares free functions that each hand back one piece of advice text as a std::string of its
 * own, so a result can outlive the views it was made from. The header holds no state and asks for
 * no order of calls: a caller picks the function for its case and passes the parts that vary.
 * Ranks, days and lists often arrive as finished text, so they are formatted before the call.
 * Neighbouring parameters often share the type std::string_view, and swapping two of them still
 * compiles.
 */
#pragma once
// Texts of the next-steps advice: legends, titles, evidence and edit lines of a step, and the to-do page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel::Strings::Steps {

std::string mixedLegend();
std::string undoLegend();
std::string helpedLegend();
std::string noEffectLegend();
std::string lostLegend();
std::string nearLegend();
std::string aheadLegend();
std::string wastedLegend();
std::string correctedLegend();
std::string wordLegend();
// Each word quoted, then listed.
std::string addEach(const std::vector<std::string>& words);
// The keyword field takes "Add … to", every other slot "Put … in".
std::string put(std::string_view keyword, ListingSlot slot);
std::string add(std::string_view words, ListingSlot slot);
// With a std::string argument, an unqualified move(text) also finds std::move through
// argument-dependent lookup, and that one wins because it needs no conversion. Write
// Steps::move(text) to get this sentence.
std::string move(std::string_view keyword);
std::string seeWhoPassed(std::string_view keyword);
// Inside this namespace the name hides the C library's free, so code here that releases memory
// must write ::free or std::free.
std::string free(int64_t characters);
std::string trackTheStoresWord(std::string_view word);
// The corrected spelling comes first and the typed one second; corrected() keeps the same order.
std::string writeInstead(std::string_view corrected, std::string_view typed);
std::string findOut(std::string_view keyword);
// The name is the title on Google Play; fields without wording of their own are the description.
std::string old(ListingField field, Store store);
std::string putBack(std::string_view what);
// The trailing underscore is needed because new is a C++ keyword. It takes the same field and
// store as old().
std::string new_(ListingField field, Store store);
std::string keepOrUndo(std::string_view what);
std::string noEffect(ListingField field, Store store);
std::string keep(std::string_view what);
// A whole median as an ordinal ("12th"), any other with one decimal ("12.5").
std::string middle(double rank);
// Takes the rank as text, so the result of middle() fits here while a bare double doesn't compile.
std::string middleRank(std::string_view rank);
std::string yourApp();
// The day is already text, so it can't be compared with the calendar here: the caller decides
// isToday. whenAtHead() works on the same terms.
std::string when(std::string_view day, bool isToday);
// Always the 10th place, whatever the arguments.
std::string tenth(std::string_view name, std::string_view when);
std::string partly(std::string_view keyword, std::string_view present);
// The depth leads here, while lost() starts with the present rank and ends with the number of
// places; from, to and before keep the same order in both.
std::string lostAbsent(int64_t depth, std::string_view from, std::string_view to, std::string_view before);
std::string noMover();
std::string aheadNow(std::string_view movers);
std::string rivalFirst(std::string_view name, std::string_view rank);
std::string rivalNext(std::string_view name, std::string_view rank);
std::string othersYouFollow(int64_t n);
std::string whenAtHead(std::string_view day, bool isToday);
std::string rivals(std::string_view when, std::string_view rivals, int64_t depth);
// The words come as one text, so their number can't be read from its type: count has to be passed
// with it and kept in step.
std::string inName(std::string_view words, int64_t count);
std::string inSubtitle(std::string_view words, int64_t count);
std::string inNameAndSubtitle(std::string_view words, int64_t count);
std::string twice(std::string_view words, int64_t count);
// The plural form goes first, the singular second, as in plural("words", "word").
std::string plural(std::string_view plural, std::string_view singular);
std::string spaces(int64_t n);
std::string commas(int64_t n);
std::string kept(std::string_view words, int64_t count);
std::string readInConnect(std::string_view day);
std::string inYour(ListingSlot slot);
std::string typedIn(std::string_view typed, std::string_view where);
std::string andMore(std::string_view names, int64_t more);
std::string usedBy(int64_t count, std::string_view names, bool namesOnly);
std::string moreKeywords(std::string_view keywords, int64_t more);
std::string seenOn(std::string_view keywords);
std::string changeOfDescription(std::string_view day, std::string_view country);
// The text after the change is passed ahead of the one before it, the reverse of hurt() and
// helped().
std::string changeOf(std::string_view day, std::string_view country, std::string_view after,
                     std::string_view before);
// Here before precedes after, unlike in changeOf().
std::string hurt(std::string_view keyword, std::string_view before, std::string_view after);
std::string helped(std::string_view keyword, std::string_view before, std::string_view after);
std::string same(int64_t n);
std::string method(std::string_view day);
std::string popularity(int64_t value);
// Three counts of the same type: now and limit stand side by side, so a swap goes unnoticed by the
// compiler, and then comes last, behind the word.
std::string room(std::string_view field, int64_t now, int64_t limit, std::string_view word, int64_t then);
std::string tooMany(int64_t n);
std::string frees(int64_t n);
std::string privateField(std::string_view word, int64_t characters);
std::string carried();
std::string remove(std::string_view words);
std::string removeSpaces();
std::string trackCorrected(std::string_view word);
std::string trackIfItFits();
std::string before(std::string_view field, std::string_view text);
std::string descriptionCantGoBack();
std::string changedAgain();
std::string nothingToChange();
std::string withinWobble();
std::string eyebrow(std::string_view what);
std::string app();
std::string store();
std::string countries();
std::string step();
std::string evidence();
std::string edit();
// The same text as eyebrow(); `day` as yyyy-MM-dd.
std::string tableName(std::string_view day);
std::string lost(std::string_view now, std::string_view from, std::string_view to, std::string_view before,
                 int64_t places);
std::string enteredTop10(std::string_view name, std::string_view rank);
// The depth is a number and the final rank is text, whereas moved() takes both of its ranks as
// text.
std::string movedFromBeyond(std::string_view name, int64_t depth, std::string_view rank);
std::string moved(std::string_view name, std::string_view from, std::string_view to);
// Four views in a row: since, the corrected spelling, the typed one, then the countries as a
// single text.
std::string corrected(std::string_view since, std::string_view corrected, std::string_view typed,
                      std::string_view countries);
std::string correctedRank(std::string_view rank);
std::string correctedAbsent();
std::string dropCarried(std::string_view field, std::string_view word, std::string_view carried);
std::string becomes(std::string_view field, std::string_view old, std::string_view new_);
std::string nameReads(std::string_view name);
std::string nameAndSubtitleRead(std::string_view name, std::string_view subtitle);
std::string sidebar();
std::string headline(int64_t n);
std::string intro();
std::string order();
std::string groupDetail(int64_t n);
std::string prepare();
std::string prepareHelp();
std::string track();
std::string tracked();
std::string trackHelp(std::string_view keyword, std::string_view countries);
std::string dismiss();
std::string dismissHelp();
std::string keywordPage();
std::string keywordHelp(std::string_view keyword, std::string_view country);
std::string showMore(int64_t n);
std::string hidden(int64_t n, std::string_view day);
std::string showHidden();
std::string dismissed();
std::string evidenceLegend();
std::string editLegend();
std::string preparedTitle();
std::string preparedFootnote();
std::string preparedNote();
std::string noMeasurementTitle();
std::string noMeasurementDetail();
std::string earlyTitle();
// nearFrom goes before lostFrom, as in waiting(); waitingLost() takes lostFrom alone.
std::string earlyDetail(int64_t days, std::string_view nearFrom, std::string_view lostFrom);
std::string quietTitle();
std::string quietDetail();
std::string waiting(std::string_view nearFrom, std::string_view lostFrom);
std::string waitingLost(std::string_view lostFrom);
std::string draftTitle();
std::string draftDetail();
std::string copy();
std::string copied(std::string_view what);
std::string discard();
std::string toAdd(std::string_view word, int64_t characters);
std::string overBy(int64_t n);
std::string pasteAppStore();
std::string pastePlay();
std::string otherTabs();

}  // namespace quorvel::Strings::Steps
