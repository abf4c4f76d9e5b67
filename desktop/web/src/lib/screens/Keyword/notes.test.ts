import { describe, expect, it } from 'vitest';
import { followNotes } from './notes';

describe('the notes editor follows the server', () => {
  const seen = { text: 'old', newTag: 'draft', concept: 7, lastNote: 'old' };
  it.each([
    ['an untouched editor takes the new note', seen, 7, 'new', { text: 'new', newTag: 'draft' }],
    ['an edited editor keeps the user text', { ...seen, text: 'mine' }, 7, 'new', { text: 'mine', newTag: 'draft' }],
    ['another idea discards the edit and the new tag', { ...seen, text: 'mine' }, 8, 'theirs', { text: 'theirs', newTag: '' }],
    ['the first view fills the editor', { text: '', newTag: '', concept: null, lastNote: '' }, 7, 'first', { text: 'first', newTag: '' }],
  ])('%s', (_, state, concept, note, expected) => {
    const next = followNotes(state, concept, note);
    expect({ text: next.text, newTag: next.newTag }).toEqual(expected);
    expect(next.lastNote).toBe(note);
    expect(next.concept).toBe(concept);
  });
  it('after a save the editor that equals the new note counts as untouched again', () => {
    const edited = followNotes({ ...seen, text: 'mine' }, 7, 'mine');
    expect(followNotes(edited, 7, 'server').text).toBe('server');
  });
});
