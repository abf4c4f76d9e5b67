#pragma once
// The reviews page's requests, all on AppModel::reviews():
//
//   "reviewsFilter"   {place, stars, unansweredOnly}: changes the parts given; done
//   "reviewsRefresh"  reads the loaded app's reviews from the store; done at once
//   "reviewCompose"   {id}: opens the review's reply composer; done
//   "reviewDraft"     {id, text}: keeps the text as the review's draft (empty when not a text); done
//   "reviewCancel"    {id}: closes the composer, dropping the draft and the failure; done
//   "reviewSend"      {id}: sends the draft as the reply; done at once
//   "reviewDelete"    {id}: deletes the reply; done at once
//
// The review methods fail with "<method>: which?" when the id names no loaded review.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::ReviewsRequests {

void add(ServerTables& tables);

}  // namespace quorvel::ReviewsRequests
