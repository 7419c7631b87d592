-- The catalogue before the merge: one maker's row and one competitor row.
INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cMatrix, nFmt)
VALUES
  (0, 'Alpha', 'Glass', 'R1', 'SON-T', 150, 'S1', 'A150', 3),
  (1, 'Beta', 'Bowl', 'R2', 'HPS', 70, 'S2', 'B70', 3);
