-- The catalogue of the file-import tests: one current lamp, an IES row lum10,
-- a CEN row lum1, a maker's MAT row 123456XY and an IES row lum7 whose lamp
-- is missing.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('SON-T', 150, 15, 0.9, 0);
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum10', 3, 0, 1, 1, 1, 1, 0, 0),
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', 'lum1', 4, 0, 1, 1, 1, 1, 0, 0),
  (0, 'Road', 'Glass', 'R1', 'SON-T', 150, 'S1', '123456XY', 1, 0, 1, 1, 1, 1, 0, 0),
  (1, 'Old', 'Glass', 'R1', 'XX', 99, 'S1', 'lum7', 3, 0, 1, 1, 1, 1, 0, 0);
-- The type Park lists the protector Unknown itself; its IES row lum20 has the
-- categories 1 and 4 and its own pictures.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('CDO', 70, 6.6, 0.8, 0), ('OLD', 50, 1, 1, 1);
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt,
                       nIncLabo, cPicture, cPictureDefault, dFlashedArea, dLength, dWidth, dHeight, nIP, nFlags) VALUES
  (1, 'Park', 'Unknown', 'R5', 'CDO', 70, 'S2', 'lum20', 3, 5, 'park.jpg', 'parkdef.jpg', 0.5, 2, 1, 0.25, 2, 5),
  (1, 'Park', 'Opal', 'R6', 'CDO', 70, 'S3', 'lum21', 3, 0, NULL, NULL, 1, 1, 1, 1, 0, 0);
