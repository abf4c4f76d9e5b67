// The alert settings block of the stand-in: the e-mail flow, the switches and the sample mail, moved
// by "alertsAct" as the server's model moves. An unwritable block keeps no switch: each says it
// couldn't be saved, as the server's does on a full disk.
const G = { bell: 0xe0ce, envelope: 0xe218, check: 0xe182, checkCircle: 0xe184, warningCircle: 0xe4e2, warning: 0xe4e0, history: 0xe1a0, info: 0xe2ce };
const topicTitles = [
  ['storeProblems', 'A store stopped answering or blocked a search', 'At once'],
  ['dailyMoves', 'What moved today, only when something did', 'Once a day'],
  ['competitorChanges', 'A competitor changed its name or subtitle', 'In the summary'],
  ['nameIntruders', 'Another app shows up on your app’s name', 'In the summary'],
  ['betterKeywords', 'Better keywords found for your apps', 'Once a week'],
];

export function alerts(unwritable = false) {
  const unsaved = 'Couldn’t save: write the temporary file for /home/user/.config/app.keldra/preferences.json: No space left on device';
  const s = { step: 'noAddress', address: '', code: '', sending: false, on: true, notifications: true, off: new Set(), problem: undefined, done: undefined, sentTo: '', confirmed: false };
  const view = () => ({
    title: 'Alerts', lead: 'Keldra tells you when something changes for your app.', whereTitle: 'Where alerts reach you',
    notifications: { title: 'Notifications on this computer', detail: s.notifications ? 'A notice when something needs you.' : 'Notices are off.', on: s.notifications },
    email: {
      title: 'E-mail', step: s.step,
      detail: s.step === 'noAddress' ? 'No address yet.'
        : s.step === 'codeSent' ? `Enter the code sent to ${s.sentTo}.` : undefined,
      add: 'Add an address', address: s.address, placeholder: 'you@example.com', addressField: 'E-mail address',
      sendCode: 'Send code', sendingCode: 'Sending…', sending: s.sending, cancel: 'Cancel', note: 'No address yet.',
      code: s.code, codeField: 'Code', editable: s.step === 'codeSent', spent: false, newCode: 'Send a new code',
      otherAddress: 'Use another address',
      ...(s.step === 'verified' ? { masked: 'a•••@example.com', verified: 'Confirmed on 3 Mar', status: s.on ? { text: 'Nothing sent yet', problem: false } : { text: 'E-mails are paused', problem: false } } : {}),
      change: 'Change', remove: 'Remove', emailNote: 'Store problems at once, a summary once a day.', on: s.on,
      removing: { question: 'Remove this address?', message: 'No more alert e-mails go to it.', confirm: 'Remove', cancel: 'Cancel' },
      ...(s.problem ? { problem: s.problem } : {}), ...(s.done ? { done: s.done } : {}),
    },
    webhook: null, whatTitle: 'What you hear about',
    topics: topicTitles.map(([id, title, cadence]) => ({ id, title, cadence, on: !s.off.has(id) })),
    whatNote: 'Each item is sent once.', previewTitle: 'What an e-mail looks like', example: 'An example:',
    mail: {
      from: 'Keldra <alerts@keldra.app>', subject: '“Another App” now ranks for “Pocket Ledger” in US',
      paragraphs: ['“Another App” now shows up when people search for your app’s name, “Pocket Ledger”, in US.', 'It’s #2. Your app is #1.', 'Open Keldra on your computer for the details.'],
      footer: 'You get this email because you turned on email alerts in Keldra.', stop: 'Stop these emails',
    },
    glyphs: G,
  });
  const act = (p) => {
    const done = { result: null, changed: true };
    switch (p.action) {
      case 'add': s.step = 'entering'; s.problem = undefined; return done;
      case 'cancel': s.step = s.confirmed ? 'verified' : 'noAddress'; return done;
      case 'otherAddress': s.step = 'entering'; return done;
      case 'newCode': return done;
      case 'address': s.address = p.text; return { result: null, changed: false };
      case 'sendCode':
        if (!/^[^@\s]+@[^@\s]+\.[a-z]{2,}$/.test(p.text ?? s.address)) { s.problem = 'That doesn’t look like an e-mail address.'; return done; }
        s.sentTo = p.text ?? s.address; s.step = 'codeSent'; s.problem = undefined; return done;
      case 'code': s.code = p.text.replace(/\D/g, '').slice(0, 6); if (s.code.length === 6) { s.step = 'verified'; s.confirmed = true; s.code = ''; s.done = 'Address confirmed.'; } return done;
      case 'emailOn': if (unwritable) s.problem = unsaved; else s.on = p.on; return done;
      case 'notifications': if (unwritable) s.problem = unsaved; else s.notifications = p.on; return done;
      case 'topic':
        if (unwritable) s.problem = unsaved;
        else if (p.on) s.off.delete(p.topic);
        else s.off.add(p.topic);
        return done;
      case 'remove': s.step = 'noAddress'; s.confirmed = false; s.done = undefined; return done;
      case 'change': s.step = 'entering'; s.address = ''; return done;
      default: return { result: null, changed: false };
    }
  };
  return { view, act };
}
