-- The demo user's password ("demo"), in the family's encoded form as the sign-on reads it.
UPDATE TA_USUARIOS SET Password = '71798891' WHERE Nombre = 'DEMO';
