-- The catalogue of the file-import tests: one current lamp, an IES row lum10,
-- a CEN row lum1, a maker's MAT row 123456XY and an IES row lum7 whose lamp
-- is missing.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('SON-T', 150, 15000, 0.9, 0);
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum10', 3, 0, 1, 1, 1, 1, 0, 0),
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum1', 4, 0, 1, 1, 1, 1, 0, 0),
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', '123456XY', 1, 0, 1, 1, 1, 1, 0, 0),
  (1, 'Old', 'Glass', 'R1', 'XX', 99, 'S1', 'lum7', 3, 0, 1, 1, 1, 1, 0, 0);
