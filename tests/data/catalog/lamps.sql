-- Two lamps and three luminaires; the third names a lamp that hvLamp lacks.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('SON-T', 150, 17500, 0.9, 0), ('Lamp''s ''A''', 70, 6600, 0.85, 0);
INSERT INTO hvFixture (nCompetitor, cType, cSource, nWattage, cMatrix, nFmt) VALUES
  (0, 'Alpha', 'son-t', 150, '123456AB', 1),
  (1, 'Lamp''s ''best'' type', 'Lamp''s ''A''', 70, 'B70', 3),
  (1, 'Gamma', 'SON-T', 250, 'G250', 3);
