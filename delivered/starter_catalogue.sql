-- The lamps and maintenance tables of the starter catalogue, added to the
-- delivered schema at build time. Flux in klm: the nominal flux of common
-- road and area lamp types (typical values, not one maker's). The generic
-- luminaires that use these lamps are written by MakeGenericPhotometry.
INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES
  ('HPS', 50, 4.4, 0.9, 0),
  ('HPS', 70, 6.6, 0.9, 0),
  ('HPS', 100, 10.7, 0.9, 0),
  ('HPS', 150, 17.5, 0.9, 0),
  ('HPS', 250, 33.2, 0.9, 0),
  ('MH', 70, 6.6, 0.8, 0),
  ('MH', 150, 14.0, 0.8, 0),
  ('MH', 250, 22.0, 0.8, 0),
  ('LED', 40, 5.2, 0.9, 0),
  ('LED', 60, 8.0, 0.9, 0);

-- Lamp depreciation by operating hours (typical lumen maintenance).
INSERT INTO hvLDF (cSource, nWattage, nHours, dLDF) VALUES
  ('HPS', 70, 8000, 0.93), ('HPS', 70, 16000, 0.89),
  ('HPS', 100, 8000, 0.93), ('HPS', 100, 16000, 0.89),
  ('HPS', 150, 8000, 0.93), ('HPS', 150, 16000, 0.89),
  ('MH', 70, 8000, 0.80), ('MH', 70, 12000, 0.75),
  ('MH', 150, 8000, 0.80), ('MH', 150, 12000, 0.75),
  ('LED', 60, 25000, 0.95), ('LED', 60, 50000, 0.90);

-- Luminaire maintenance by protection (1 IP2x, 2 IP5x, 3 IP6x), pollution
-- (1 high, 2 medium, 3 low) and cleaning interval (1 = 12, 2 = 18, 3 = 24,
-- 4 = 36 months): typical values of the kind road-lighting guides tabulate.
INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES
  (1, 1, 1, 0.53), (1, 2, 1, 0.62), (1, 3, 1, 0.82),
  (1, 1, 2, 0.48), (1, 2, 2, 0.58), (1, 3, 2, 0.80),
  (1, 1, 3, 0.45), (1, 2, 3, 0.56), (1, 3, 3, 0.79),
  (1, 1, 4, 0.42), (1, 2, 4, 0.53), (1, 3, 4, 0.78),
  (2, 1, 1, 0.89), (2, 2, 1, 0.90), (2, 3, 1, 0.92),
  (2, 1, 2, 0.87), (2, 2, 2, 0.88), (2, 3, 2, 0.91),
  (2, 1, 3, 0.84), (2, 2, 3, 0.86), (2, 3, 3, 0.90),
  (2, 1, 4, 0.76), (2, 2, 4, 0.82), (2, 3, 4, 0.88),
  (3, 1, 1, 0.91), (3, 2, 1, 0.92), (3, 3, 1, 0.93),
  (3, 1, 2, 0.90), (3, 2, 2, 0.91), (3, 3, 2, 0.92),
  (3, 1, 3, 0.88), (3, 2, 3, 0.89), (3, 3, 3, 0.91),
  (3, 1, 4, 0.83), (3, 2, 4, 0.87), (3, 3, 4, 0.90);
