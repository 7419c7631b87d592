-- The main catalogue of the bulk-tool tests: a current lamp, an obsolete one,
-- a maker's luminaire lum1 and two users' luminaires sharing their six key
-- fields, one LMF row.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('SON-T', 150, 15000, 0.9, 0), ('OLD', 50, 1, 1, 1);
INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (1, 0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum1', 3, 0, 1, 1, 1, 1, 0, 0),
  (2, 1, 'Road', 'Opal', 'R2', 'SON-T', 150, 'S1', 'lum5', 3, 0, 1, 1, 1, 1, 0, 5),
  (3, 1, 'Road', 'Opal', 'R2', 'SON-T', 150, 'S1', 'lum6', 3, 0, 1, 1, 1, 1, 0, 5),
  (4, 1, 'Park', 'Opal', 'R3', 'SON-T', 150, 'S1', 'lum7', 3, 0, 1, 1, 1, 1, 0, 0);
INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES (1, 1, 1, 0.9);
