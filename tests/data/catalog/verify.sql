-- The catalogue of the verification tests: two MAT rows of one number, an
-- IES row whose file is there in capitals, one whose name is a folder, a
-- format without hvFmt row, and two reflection tables.
INSERT INTO hvFixture (cType, cMatrix, nFmt) VALUES
  ('A', '123456AB', 1), ('B', '123456CD', 1), ('C', 'lum1', 3), ('D', 'lum2', 3), ('E', 'odd', 99);
INSERT INTO hvRTable (cNumber, dQo) VALUES ('R1', 0.07), ('R2', 0.08);
