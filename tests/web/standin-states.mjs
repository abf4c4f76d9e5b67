// The views the stand-ins answer in the states their tests start from, and in a few the page's
// requests move them to, each as [label, view name, view]: what the stand-in contract test holds
// against the page's view types.
import { apps } from './standin-apps.mjs';
import { competitors } from './standin-competitors.mjs';
import { frameViews } from './standin-frame.mjs';
import { ideasPlan } from './standin-ideas.mjs';
import { localWordsSheet } from './standin-localwords.mjs';
import { niche } from './standin-niche.mjs';
import { onboarding } from './standin-onboarding.mjs';
import { proposer } from './standin-proposer.mjs';
import { reviewsPages } from './standin-reviews.mjs';
import { settings } from './standin-settings.mjs';
import { screens } from './standin-views.mjs';

const quiet = () => {};

/** Every view of `standin` now, then again after each request of `requests` ([method, params]). */
function walk(label, standin, requests = []) {
  const seen = [];
  const take = (step) => {
    for (const [view, value] of Object.entries(standin.views())) if (value != null) seen.push([`${label}${step}`, view, value]);
  };
  take('');
  for (const [method, params = {}] of requests) {
    standin.handle(method, params);
    take(` after ${method}`);
  }
  return seen;
}

export function standinStates() {
  const pages = ['overview', 'keywords', 'keyword', 'market', 'nameWatch', 'nextSteps', 'settings', 'proposer'];
  return [
    ...pages.flatMap((page) => walk(`screens on ${page}`, screens(page))),
    ...walk('screens moved', screens('overview'), [['openKeyword', { id: 103 }], ['keywordDays', { days: 90 }], ['keywordDays', { days: 3650 }],
      ['back'], ['openCountry', { country: 'fr' }], ['back'], ['openKeywords'], ['keywordsChoose', { query: 'zzz' }], ['keywordsChoose', { country: 'gb', sort: 'best' }],
      ['openSteps'], ['stepAct', { action: 'toggle', id: 'near:budget' }], ['stepAct', { action: 'notNow', id: 'local:fr' }], ['stepAct', { action: 'choose', country: 'fr' }],
      ['stepAct', { action: 'showMore' }], ['stepAct', { action: 'showHidden' }], ['stepAct', { action: 'trackCard', id: 'better:money' }]]),
    ...['app', 'countries', 'countries-reading', 'keywords', 'competitors', 'measure'].flatMap((start) => walk(`onboarding on ${start}`, onboarding(start, quiet))),
    ...['apps', 'apps-nothing'].flatMap((start) => walk(`apps on ${start}`, apps(start, quiet))),
    ...walk('competitors', competitors(quiet), [['theirKeywordsOpen', { storeID: '2000000001' }], ['theirKeywordsStart'], ['theirKeywordsStop'],
      ['theirKeywordsTrack', { id: 'budget planner' }], ['followAll']]),
    ...['ideas', 'launchPlan'].flatMap((start) => walk(`ideas on ${start}`, ideasPlan(start, quiet))),
    ...walk('settings', settings('settings', quiet), [['alertsAct', { action: 'add' }], ['alertsAct', { action: 'sendCode', text: 'ann@example.com' }],
      ['alertsAct', { action: 'code', text: '123456' }], ['guide', { service: 'appStoreConnect' }], ['adsKeyPair'], ['bucketSave', { bucket: 'nope' }], ['hookSave', { text: 'http://x' }]]),
    ...walk('settings connected', settings('connected', quiet), [['ascRemove', { name: 'appstoreconnect:KEY1' }], ['ascRemoveCancel'], ['ascAdding', { on: true }], ['adsDelete']]),
    ...walk('settings unwritable', settings('unwritable', quiet), [['backupSet', { on: false }], ['setLanguage', { choice: 'fr' }]]),
    ...walk('reviews', reviewsPages('reviews', quiet), [['reviewsFilter', { stars: 5 }], ['reviewCompose', { id: 'r2' }], ['reviewsFilter', { place: 'fr', stars: 0, unansweredOnly: true }]]),
    ...walk('traffic', reviewsPages('traffic', quiet), [['archiveRead'], ['archiveStop']]),
    ...['read', 'asking', 'fresh'].flatMap((start) => walk(`niche on ${start}`, niche(start, quiet))),
    ...['listing', 'draft', 'prepared'].flatMap((start) => walk(`proposer on ${start}`, proposer(start, quiet))),
    ...(() => {
      const sheet = localWordsSheet(quiet);
      return walk('local words', { views: () => ({ localWords: sheet.view() }), handle: sheet.handle }, [['localWordsOpen', { focus: 'budget planner' }], ['localWordsAsk']]);
    })(),
    ...frameViews().map(([label, view, value]) => [`frame ${label}`, view, value]),
  ];
}
