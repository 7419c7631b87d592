-- The backup copy, in stored order. Expected: rows 3, 4, 7 and 9 are added.
INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting,
  cLongSetting, cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, cCatalog, cComment, dLength,
  dWidth, dHeight, dFlashedArea, nIP, nFlags) VALUES
  -- 1: a maker's row: never carried over
  (101, 0, 'Maker', NULL, NULL, 'X', 1, NULL, NULL, 'M1', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 2: same matrix as the catalogue's Alpha, in other letter case: skipped
  (102, 1, 'Other', NULL, NULL, 'X', 1, NULL, NULL, 'a150', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 3: new, every column filled: added with its values
  (103, 1, 'Gam''ma', 'Glass', 'R3', 'MH', 250, 'S3', 'Long ''one''', 'G250', 6, 15, 'g.jpg', 'gd.jpg', 'g.pdf', 'g.rtf', 0.5, 0.25, 0.125, 0.1, 2, 5),
  -- 4: new, with empty texts and an empty wattage: added, NULLs kept
  (104, 2, 'Delta', NULL, NULL, NULL, NULL, NULL, NULL, 'D0', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 5: the six fields of the catalogue's Beta, another matrix: skipped
  (105, 1, 'BETA', 'bowl', 'r2', 'hps', 70, 's2', NULL, 'B70-NEW', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 6: the matrix of row 3, added earlier in this run: skipped
  (106, 1, 'Epsilon', NULL, NULL, 'MH', 400, NULL, NULL, 'G250', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 7: Delta's texts with a wattage, another matrix: added (an empty wattage equals only an empty one)
  (107, 1, 'Delta', NULL, NULL, NULL, 35, NULL, NULL, 'D35', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 8: no origin (NULL): not a competitor row
  (108, NULL, 'Zeta', NULL, NULL, 'Z', 1, NULL, NULL, 'Z1', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- 9: negative origin counts as a competitor row
  (109, -1, 'Eta', NULL, NULL, 'E', 1, NULL, NULL, 'E1', 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
