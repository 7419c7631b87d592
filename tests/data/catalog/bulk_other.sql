-- The other catalogue of the import tests: the main lamp with new values, a
-- lamp whose source holds an apostrophe, the main luminaire lum1 with another
-- matrix (lum2, with a picture and a catalogue document written with blanks
-- around it), a MAT luminaire, one LDF row and two LMF rows of one key.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('SON-T', 150, 16000, 0.8, 1), ('O''Lamp', 70, 5000, 0.7, 0);
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, cCatalog, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (1, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum2', 3, 5, 'p.jpg', ' doc.pdf ', 2, 2, 2, 2, 3, 1),
  (0, 'Mat', 'Glass', 'R9', 'O''Lamp', 70, 'S1', '123456AB', 1, 0, NULL, NULL, 1, 1, 1, 1, 0, 0);
INSERT INTO hvLDF (cSource, nWattage, nHours, dLDF) VALUES ('SON-T', 150, 1000, 0.95);
INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES (1, 1, 1, 0.8), (1, 1, 1, 0.7);
