// How the notes editor follows the server: the user's unsaved text survives new views of the
// same idea; another idea brings its own note and empties the new-tag field.

export interface Followed { text: string; newTag: string; concept: number | null; lastNote: string }

export function followNotes(state: Followed, concept: number, note: string): Followed {
  if (concept === state.concept) {
    return { ...state, text: state.text === state.lastNote ? note : state.text, lastNote: note };
  }
  return { text: note, newTag: '', concept, lastNote: note };
}
