// The plan sheet's view as the server answers it.
export interface Field { label: string; placeholder: string; note?: string; text: string }
export interface PlanCountry { code: string; title: string; help?: string }
export interface PlanSheetView {
  id: string; title: string; lead: string; name: Field;
  brief: Field & { note: string; count: string; over: boolean };
  store: { label: string; choices: { value: string; title: string; glyph: number; chosen: boolean }[] };
  countries: { label: string; note: string; chosen: PlanCountry[]; add: string; addable: PlanCountry[] };
  keywords: Field; cancel: string; create: string; creating: string; canCreate: boolean;
  refusal?: string; busy: boolean; refused?: string; check: number; plus: number; warningCircle: number;
}
