// Stand-in of the settings page, the server's "settings" view (fixture-views.mjs) under the stand-in's, with the alert settings'
// webhook section among them. Its requests change the state as the server would: an apply and a
// webhook save show their working state at once and their outcome when the test lets it come
// (`held`), announced. The shared stand-in server (standin-server.mjs) answers with it when $STANDIN_SETTINGS names a start:
// "settings" (nothing connected), "connected" (a key, Google Play, Apple Ads and a webhook kept),
// "unwritable" (nothing connected, and the preferences cannot be written: the disk is full) or
// "uncopyable" (nothing connected, and the window's clipboard fails too). Its answer to a copy
// comes when the test lets it come (`heldAnswer`).

import { alerts as alertBlock } from './standin-alerts.mjs';
import { onFixture, replaced } from './fixture-views.mjs';
import { answering, held, heldAnswer } from './standin-requests.mjs';

const G = {
  caretUp: 0xe13c, caretDown: 0xe136, archive: 0xe00c, checkCircle: 0xe184, warningCircle: 0xe4e2, key: 0xe2d6,
  webhooks: 0xecae, slack: 0xe5a8, arrow: 0xe5de, check: 0xe182, warning: 0xe4e0,
};
const two = (n) => String(n).padStart(2, '0');
const steps = {
  appStoreConnect: [
    ['In App Store Connect, open Users and Access › Integrations › App Store Connect API, on the Team Keys tab.', 'https://appstoreconnect.apple.com/access/integrations/api', 'Open App Store Connect'],
    ['Click +, name the key “Keldra”, choose the Admin role, then Generate.'],
    ['Click Download in the new key’s row.'], ['Here, under App Store Connect Key, enter the Issuer ID and the Key ID.'],
  ],
  googlePlay: [
    ['In Google Cloud, open IAM & Admin › Service Accounts.', 'https://console.cloud.google.com/iam-admin/serviceaccounts', 'Open Google Cloud'],
    ['In the new account’s Keys tab: Add Key › Create New Key › JSON.'],
    ['Turn on the Google Play Android Developer API.', 'https://console.cloud.google.com/apis/library/androidpublisher.googleapis.com', 'Open the API'],
    ['In the Play Console, open Users and permissions.', 'https://play.google.com/console', 'Open the Play Console'],
    ['Open Download reports › Statistics.'], ['Here, choose the JSON file.'],
  ],
  appleAds: [
    ['Invite another address of yours with the API Account Read Only role.', 'https://app.searchads.apple.com/cm/app', 'Open Apple Ads'],
    ['Open Apple’s email.'], ['Click Create a Key Pair and Copy the Public Key.'], ['Paste the public key, then Save.'], ['Paste the three here.'],
  ],
};
const titles = { appStoreConnect: 'App Store Connect', googlePlay: 'Google Play', appleAds: 'Apple Ads' };

export function settings(start, announce = () => {}) {
  const connected = start === 'connected';
  const unwritable = start === 'unwritable';
  const s = {
    language: 'system', languageOutcome: null, hour: 9, minute: 7, applying: false, scheduleOutcome: null, backupOn: true, backupOutcome: null,
    adsSaved: connected, keyPair: null, adsOutcome: null,
    keys: connected ? [{ name: 'appstoreconnect:KEY1', keyID: 'KEY1' }, { name: 'appstoreconnect', keyID: null }] : [],
    addingKey: false, testing: null, seen: {}, removing: null, playSaved: connected, bucket: '', storesOutcome: null,
    kept: connected, saving: false, testingHook: false, hookOutcome: null, guide: null,
  };
  const block = alertBlock(unwritable);
  const later = held(announce);
  const ok = (text) => ({ text, succeeded: true });
  const refused = (text) => ({ text, succeeded: false });
  const notSaved = 'Couldn’t save: write the temporary file for /home/user/.config/app.keldra/preferences.json: No space left on device';
  const opt = (key, value) => (value === null || value === undefined ? {} : { [key]: value });

  function webhook() {
    return {
      title: 'Slack, Discord, Telegram or ntfy', lead: 'Paste the address of an incoming webhook: it gets the same alerts.', add: 'Add',
      ...(s.kept ? {
        kept: { glyph: G.slack, service: 'Slack', host: 'hooks.slack.com', test: 'Send a Test', ...opt('testing', s.testingHook ? 'Sending…' : null), remove: 'Remove' },
        last: { text: 'Nothing sent yet: the next alert goes there too.', tone: 'nothing' },
      } : {}),
      placeholder: 'https://hooks.slack.com/services/…', field: 'Address', save: 'Save', ...opt('saving', s.saving ? 'Saving…' : null),
      cancel: 'Cancel', accepted: 'Slack: an incoming webhook. Discord: a channel webhook. Telegram: a bot’s sendMessage address with ?chat_id=.',
      removing: { question: 'Remove This Address?', message: 'Alerts will show on this PC only. You can paste the address again at any time.', confirm: 'Remove', cancel: 'Cancel' },
      ...opt('outcome', s.hookOutcome), glyph: G.webhooks,
    };
  }

  function view() {
    const form = {
      fields: [
        { key: 'clientID', label: 'Client ID', placeholder: 'SEARCHADS.…', secret: false },
        { key: 'teamID', label: 'Team ID', placeholder: 'SEARCHADS.…', secret: false },
        { key: 'keyID', label: 'Key ID', placeholder: '', secret: false },
        { key: 'privateKey', label: 'Private Key (PEM)', placeholder: '-----BEGIN EC PRIVATE KEY-----', secret: true },
      ],
      ...(s.keyPair ? { publicKey: s.keyPair.public, privateKey: s.keyPair.private, keyPairNote: 'Paste the public key in Apple Ads › Account Settings › API. The private key is already filled in below and stays on this PC.' } : {}),
      createKeyPair: 'Create a Key Pair', copyPublicKey: 'Copy the Public Key', save: 'Save in protected storage',
    };
    const keyForm = !s.keys.length || s.addingKey;
    return onFixture('settings', {
      title: 'Settings',
      language: {
        title: 'Language', note: 'Keldra switches language the next time it opens.',
        choices: [['system', 'System'], ['en', 'English'], ['fr', 'Français']].map(([value, label]) => ({ value, label, chosen: s.language === value })),
        ...opt('outcome', s.languageOutcome),
      },
      introduction: { title: 'Introduction', note: 'Shows the first steps again.', showAgain: 'Show the Introduction Again', help: 'Shows the first steps again.' },
      daily: {
        title: 'Daily Measurement', hour: `${two(s.hour)} h`, minute: `${two(s.minute)} min`, apply: 'Apply',
        ...opt('applying', s.applying ? 'Applying…' : null), note: 'Keldra measures once a day at this time, PC on.',
        ...opt('outcome', s.scheduleOutcome),
      },
      network: { title: 'Measured When Your PC Is Off', toggle: 'Take part in the shared measuring network', note: 'Days your PC missed are filled from the network.', on: s.backupOn, ...opt('outcome', s.backupOutcome) },
      alerts: { ...block.view(), webhook: webhook() },
      appleAds: {
        title: 'Apple Ads (Official Keyword Popularity)', unlocks: 'Apple’s own popularity for your keywords (1 to 100), each week.',
        howToConnect: 'How to Connect', ...(s.adsSaved ? { saved: 'Keys saved in the protected storage.' } : {}), delete: 'Delete',
        form: s.adsSaved ? undefined : form,
        ...opt('outcome', s.adsOutcome),
      },
      stores: {
        title: 'Store Connections', ascTitle: s.keys.length >= 2 ? 'App Store Connect Keys' : 'App Store Connect Key', howToConnect: 'How to Connect',
        keys: s.keys.map((k) => ({
          name: k.name, label: k.keyID ? `Key ${k.keyID}` : 'Key kept on this PC', mono: !!k.keyID, test: 'Test',
          ...opt('testing', s.testing === k.name ? 'Testing…' : null), testHelp: 'Asks App Store Connect which apps this key sees.', remove: 'Remove',
          ...opt('seen', s.seen[k.name]),
        })),
        ...(keyForm ? { form: replaced({ privateKey: 'Private Key (PEM)', chooseFile: 'Choose the .p8 File…', save: 'Save in protected storage', ...(s.keys.length ? { cancel: 'Cancel' } : {}) }) } : { form: undefined, addAnother: 'Add Another Key' }),
        ascNote: 'Create it in App Store Connect › Users and Access › Integrations.',
        ...(s.playSaved ? { playConnected: 'Connected: kept in this PC’s protected storage.' } : {}),
        delete: 'Delete', chooseJSON: 'Choose the JSON File…', playNote: 'The JSON key of a service account invited in the Play Console.',
        bucketTitle: 'Google Play Reports', bucketSave: 'Save', bucketHelp: 'Download reports › Statistics › Copy Cloud Storage URI.',
        bucket: s.bucket,
        ...(s.removing ? { removing: { question: `Remove key ${s.removing.keyID ?? ''}?`, message: 'Keldra will no longer read the apps this key sees.', confirm: 'Remove', cancel: 'Cancel' } } : {}),
        ...opt('outcome', s.storesOutcome), key: G.key,
      },
      aiAssistant: {
        title: 'AI Assistant', note: 'Paste this into your assistant’s configuration.',
        snippet: '{\n  "mcpServers": {\n    "keldra": {\n      "command": "/opt/keldra/keldra-mcp"\n    }\n  }\n}', copy: 'Copy', copied: 'Copied',
      },
      data: {
        title: 'Data', folder: '/home/user/.local/share/app.keldra', openFolder: 'Show the Folder', backups: 'Backups',
        exportHistory: 'Export All History…', exportHistoryHelp: 'Every measured rank in one CSV file.', exportName: 'Export All History….csv',
        note: 'Everything stays on this PC.', keeping: '12 daily copies · 30 days of store answers',
      },
      ...(s.guide ? {
        guide: {
          title: 'Connection Guide', lead: 'Each connection is optional. Keys stay in this PC’s protected storage; nothing is sent to Keldra.', done: 'Done',
          services: Object.keys(steps).map((id) => ({ id, title: titles[id], chosen: id === s.guide })),
          unlocks: `What ${titles[s.guide]} unlocks.`,
          steps: steps[s.guide].map(([text, link, linkTitle]) => ({ text, ...(link ? { link, linkTitle } : {}) })),
          arrow: G.arrow, check: G.check,
        },
      } : {}),
      check: G.checkCircle,
    });
  }

  const done = { result: { done: true }, changed: true };
  const handlers = answering({
    settings: () => ({ result: view() }),
    setLanguage: ({ choice }) => {
      if (!['system', 'en', 'fr'].includes(choice)) return { error: 'setLanguage: which?' };
      if (unwritable) s.languageOutcome = refused(notSaved); else { s.language = choice; s.languageOutcome = null; }
      return done;
    },
    showIntroduction: () => done,
    scheduleStep: ({ hour = 0, minute = 0 }) => {
      s.hour = Math.min(23, Math.max(0, s.hour + hour)); s.minute = Math.min(59, Math.max(0, s.minute + minute)); return done;
    },
    scheduleApply: () => {
      if (s.applying) return done;
      s.applying = true; s.scheduleOutcome = null;
      const time = `${two(s.hour)}:${two(s.minute)}`;
      later(() => { s.applying = false; s.scheduleOutcome = ok(`Daily measurement at ${time}.`); });
      return done;
    },
    backupSet: ({ on }) => {
      if (typeof on !== 'boolean') return { error: 'backupSet: on or off?' };
      if (unwritable) s.backupOutcome = refused(notSaved); else { s.backupOn = on; s.backupOutcome = null; }
      return done;
    },
    adsSave: () => { s.adsSaved = true; s.keyPair = null; s.adsOutcome = ok('Apple Ads keys saved.'); return done; },
    adsDelete: () => { s.adsSaved = false; s.adsOutcome = null; return done; },
    adsKeyPair: () => { s.keyPair = { public: '-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE\n-----END PUBLIC KEY-----', private: '-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMGByqGSM49\n-----END PRIVATE KEY-----' }; return done; },
    adsCopyPublicKey: () => { if (s.keyPair) s.adsOutcome = ok('Public key copied.'); return done; },
    ascSave: ({ keyID }) => { s.keys.push({ name: `appstoreconnect:${keyID}`, keyID }); s.addingKey = false; s.storesOutcome = null; return done; },
    ascAdding: ({ on = true }) => { s.addingKey = on; return done; },
    ascTest: ({ name }) => {
      if (!s.keys.some((k) => k.name === name)) return { error: 'ascTest: which key?' };
      s.testing = name;
      later(() => { s.testing = null; s.seen[name] = 'Sees 1 app: Pocket Ledger'; });
      return done;
    },
    ascRemove: ({ name }) => { s.removing = s.keys.find((k) => k.name === name) ?? null; return s.removing ? done : { error: 'ascRemove: which key?' }; },
    ascRemoveConfirm: () => { if (s.removing) s.keys = s.keys.filter((k) => k !== s.removing); s.removing = null; return done; },
    ascRemoveCancel: () => { s.removing = null; return done; },
    playSave: ({ path }) => { if (typeof path !== 'string') return { error: 'playSave: which file?' }; s.playSaved = true; s.storesOutcome = null; return done; },
    playDelete: () => { s.playSaved = false; s.storesOutcome = null; return done; },
    bucketSave: ({ bucket = '' }) => {
      const name = bucket.trim().replace(/^gs:\/\//, '').split('/')[0];
      if (/^pubsite_prod_[a-z0-9_]+$/.test(name)) { s.bucket = `gs://${name}`; s.storesOutcome = ok('Saved: read after the next measurement.'); }
      else s.storesOutcome = refused('This isn\'t a Play Console reports address: it starts with gs://pubsite_prod_.');
      return done;
    },
    hookSave: ({ text = '' }) => {
      if (s.saving || !text.trim()) return done;
      if (!text.trim().startsWith('https://')) { s.hookOutcome = refused('The address must start with https://: an alert says what you measure.'); return done; }
      s.saving = true; s.hookOutcome = null;
      later(() => { s.saving = false; s.kept = true; s.hookOutcome = ok('Saved: every alert goes there too from now on.'); });
      return done;
    },
    hookTest: () => {
      if (s.testingHook) return done;
      s.testingHook = true; s.hookOutcome = null;
      later(() => { s.testingHook = false; s.hookOutcome = ok('Sent: have a look in Slack.'); });
      return done;
    },
    hookRemove: () => { s.kept = false; s.hookOutcome = null; return done; },
    alertsAct: (params) => block.act(params),
    guide: ({ service }) => { s.guide = service in steps ? service : null; return done; },
    openLink: () => ({ result: { done: true } }),
    openFolder: () => ({ result: { done: true } }),
    copyText: () => (start === 'uncopyable' ? { error: 'the window could not copy' } : heldAnswer({ result: { done: true } })),
    exportHistory: () => ({ result: { done: true } }),
  });

  return {
    views: () => ({ settings: view() }),
    handles: (method) => method in handlers,
    handle: (method, params) => handlers[method](params),
  };
}
