// The view contract: every view type of the page against the view the real server answers
// (tests/web/fixtures/views, written by the program tests from quorvel-server over a seeded folder).
// Each fixture is written out as an object literal that `satisfies` its type and the compiler checks
// the lot, so a key the server renames, drops or adds that the type does not know fails the check.
// Every slot of views.ts needs its fixture and its type here.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const lib = join(web, 'src/lib');
const fixtures = resolve(web, '../../tests/web/fixtures/views');
const tsc = join(web, 'node_modules/typescript/bin/tsc');

/** Each view the page asks for: the module (from src/lib) and the name of its type. */
const viewTypes = {
  root: ['views', 'RootView'],
  notices: ['views', 'NoticesView'],
  sidebar: ['chrome/types', 'SidebarView'],
  toolbar: ['chrome/types', 'ToolbarView'],
  onboarding: ['screens/Onboarding/types', 'View'],
  overview: ['screens/Overview/types', 'OverviewView'],
  keywords: ['screens/Keywords/types', 'KeywordsView'],
  keyword: ['screens/Keyword/types', 'KeywordView'],
  market: ['screens/Market/types', 'MarketView'],
  nameWatch: ['screens/NameWatch/types', 'NameWatchView'],
  competitors: ['screens/Competitors/types', 'CompetitorsView'],
  settings: ['screens/Settings/types', 'SettingsView'],
  nextSteps: ['screens/ToDo/types', 'ToDoView'],
  storeHistory: ['screens/StoreHistory/types', 'StoreHistoryView'],
  ideas: ['screens/Ideas/types', 'IdeasView'],
  reviews: ['screens/Reviews/types', 'ReviewsView'],
  proposer: ['screens/Proposer/types', 'ProposerView'],
  theirKeywords: ['screens/TheirKeywords/types', 'TheirKeywordsView'],
  apps: ['screens/Apps/types', 'AppsView'],
  localWords: ['screens/LocalWords/types', 'LocalWordsView'],
  niche: ['screens/Niche/types', 'NicheView'],
  launchPlan: ['screens/LaunchPlan/types', 'LaunchPlanView'],
  planSheet: ['screens/PlanSheet/types', 'PlanSheetView'],
};

const fail = (text) => {
  console.error(`view contract: ${text}`);
  process.exit(1);
};
const sorted = (names) => JSON.stringify([...names].sort());

// The slots of views.ts, from its Slots interface.
const views = readFileSync(join(lib, 'views.ts'), 'utf8');
const slotBlock = views.slice(views.indexOf('export interface Slots {'), views.indexOf('\n}', views.indexOf('export interface Slots {')));
const slots = [...slotBlock.matchAll(/^\s+(\w+): /gm)].map((m) => m[1]);
if (sorted(slots) !== sorted(Object.keys(viewTypes))) fail(`the slots of views.ts ${sorted(slots)} are not the views typed here ${sorted(Object.keys(viewTypes))}`);
const written = readdirSync(fixtures).filter((name) => name.endsWith('.json')).map((name) => name.slice(0, -5));
if (sorted(written) !== sorted(Object.keys(viewTypes))) fail(`the fixtures ${sorted(written)} are not the views typed here`);

const folder = mkdtempSync(join(tmpdir(), 'keldra-view-contract-'));
let refused = '';
try {
  const lines = [];
  const starts = [];
  Object.entries(viewTypes).forEach(([view, [module, type]], i) => {
    const fixture = readFileSync(join(fixtures, `${view}.json`), 'utf8').trim();
    lines.push(`import type { ${type} as T${i} } from ${JSON.stringify(join(lib, module))};`);
    starts.push([lines.join('\n').split('\n').length + 1, view]);
    lines.push(`export const ${view} = ${fixture} satisfies T${i};`);
  });
  writeFileSync(join(folder, 'contract.ts'), lines.join('\n') + '\n');
  writeFileSync(join(folder, 'tsconfig.json'), JSON.stringify({
    compilerOptions: {
      strict: true, noEmit: true, module: 'esnext', moduleResolution: 'bundler', target: 'es2022', skipLibCheck: true, types: [],
    },
    files: ['contract.ts'],
  }));
  try {
    execFileSync(process.execPath, [tsc, '-p', folder, '--pretty', 'false'], { encoding: 'utf8' });
  } catch (failure) {
    // "contract.ts(412,7): error ..." names the fixture that holds line 412.
    refused = String(failure.stdout || failure).replace(/\S*contract\.ts\((\d+),\d+\)/g, (_, line) =>
      `${starts.filter(([start]) => start <= Number(line)).at(-1)?.[1]}.json`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
if (refused) fail(`a view type does not accept the server's view (tests/web/fixtures/views):\n${refused}`);
