export interface Row {
  item: string;
  title: string;
  glyph: number;
  chosen: boolean;
  count: number;
  badge: number;
  help?: string;
}

export interface Segment {
  store: string;
  title: string;
  glyph: number;
  chosen: boolean;
  available: boolean;
  help?: string;
}
