-- A small catalogue for the selection library's tests, added to the delivered
-- empty schema. Luminaires (nID: what it shows):
--   5 "Road A" MAT 123456AB, lamp SON-T 150, IP 3, picture, catalogue document
--   9 "Road B" INR LUM7, lamp SON-T 250, flags 513 (withdrawn and road: listed)
--  12 "Area C" IES AREA60, lamp CPO 60
--  14 "Withdrawn" flags exactly 512: in no list, yet found by its matrix
--  15 "Lampless" XENON 75 has no lamp row: not listed
--  20 "Alpha" IES, listed first by type
-- Listed order (type, protector, ...): 20, 12, 5, 9.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('SON-T', 150, 17.5, 0.92, 0),
  ('SON-T', 250, 33, 0.88, 0),
  ('HPI', 400, 32, 0.8, 1),
  ('CPO', 60, 7, 0.95, 0);

INSERT INTO hvLDF (cSource, nWattage, nHours, dLDF) VALUES
  ('SON-T', 150, 16000, 0.85),
  ('SON-T', 150, 8000, 0.9);

INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES
  (3, 2, 1, 0.8), (3, 1, 1, 0.7), (2, 2, 1, 0.75), (3, 2, 2, 0.78);

INSERT INTO hvRTable (cNumber, dQo) VALUES ('R1', 0.1), ('C2', 0.07), ('R3', 0.08);

INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage,
                       cSetting, cMatrix, nFmt, nIncLabo, cPicture, cCatalog, cComment, nIP, nFlags)
VALUES
  (5, 0, 'Road A', 'Glass', 'Alu', 'SON-T', 150, 'Pos 1', '123456AB', 1, 5, 'roada.jpg',
   'roada.pdf', 'roada.rtf', 3, 1),
  (9, 0, 'Road B', 'Bowl', 'Alu', 'SON-T', 250, 'Pos 2', 'LUM7', 2, 0, NULL, NULL, NULL, 2, 513),
  (12, 1, 'Area C', 'Flat', 'Mirror', 'CPO', 60, '', 'AREA60', 3, 0, NULL, 'area.pdf', NULL, 3, 4),
  (14, 0, 'Withdrawn', 'Glass', 'Alu', 'SON-T', 150, 'Pos 1', 'OLD1', 3, 0, NULL, NULL, NULL, 3, 512),
  (15, 0, 'Lampless', 'Glass', 'Alu', 'XENON', 75, '', 'NOLAMP', 3, 0, NULL, NULL, NULL, 3, 1),
  (20, 0, 'Alpha', 'Clear', 'Facet', 'SON-T', 150, 'P3', 'ALPHA1', 3, 0, NULL, NULL, NULL, 3, 2);
