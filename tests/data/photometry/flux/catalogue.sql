-- The four files of this folder as catalogue luminaires, added to a catalogue
-- with its schema. Each is paired with the lamp HPS 70 (6.6 klm); the lamp list
-- offers HPS 150 (17.5 klm, LDF 0.90) too. A catalogue file is named by its
-- matrix: the tests copy absolute.ies to FLUXAI.ies, absolute.ldt to
-- FLUXAL.ldt, relative.ies to FLUXRI.ies and relative.ldt to FLUXRL.ldt.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('HPS', 70, 6.6, 1.0, 0),
  ('HPS', 150, 17.5, 0.9, 0);

INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage,
                       cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags)
VALUES
  (61, 0, 'Flux rule', 'Absolute', 'IES', 'HPS', 70, 'P1', 'FLUXAI', 3, 0, 6, 1),
  (62, 0, 'Flux rule', 'Absolute', 'LDT', 'HPS', 70, 'P1', 'FLUXAL', 6, 0, 6, 1),
  (63, 0, 'Flux rule', 'Relative', 'IES', 'HPS', 70, 'P1', 'FLUXRI', 3, 0, 6, 1),
  (64, 0, 'Flux rule', 'Relative', 'LDT', 'HPS', 70, 'P1', 'FLUXRL', 6, 0, 6, 1);
